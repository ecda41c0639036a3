// The grammar shared by the double and the int arithmetic parser.
#include "VelUI/Models/VelUIDoubleModelArithmeticParser.h"
#include "VelUI/Models/VelUIDoubleModel.h"
#include "VelUI/Models/VelUIIntModel.h"
#include "VelUI/Models/VelUIIntModelArithmeticParser.h"

// Known false alarms of GCC in Spirit's code once inlined, for the whole grammar: its match
// objects hold an optional taken for uninitialised, and its parse's vectors and shared counts are
// taken for used after being freed. Popped at the end, so that they reach no other source of a batch.
#if !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuse-after-free"
#endif
#include <boost/spirit/include/classic_chset.hpp>
#include <boost/spirit/include/classic_core.hpp>

#include <deque>
#include <limits>
#include <optional>
#include <string>

namespace VelUI {

namespace {

namespace sp = boost::spirit::classic;

enum class Operation { kPlus, kMinus, kMultiplies, kDivides };

// The numbers evaluated so far. An operation without a result (an int division by zero, an int
// overflow) marks the evaluation failed instead of stopping the program.
template <class Number>
struct Evaluation {
  std::deque<Number> stack;
  bool failed = false;
};

bool Apply(double left, Operation operation, double right, double& result)
{
  switch (operation) {
  case Operation::kPlus: result = left + right; break;
  case Operation::kMinus: result = left - right; break;
  case Operation::kMultiplies: result = left * right; break;
  case Operation::kDivides: result = left / right; break;
  }
  return true;
}

bool Apply(int left, Operation operation, int right, int& result)
{
  switch (operation) {
  case Operation::kPlus: return !__builtin_add_overflow(left, right, &result);
  case Operation::kMinus: return !__builtin_sub_overflow(left, right, &result);
  case Operation::kMultiplies: return !__builtin_mul_overflow(left, right, &result);
  case Operation::kDivides:
    if (right == 0 || (left == std::numeric_limits<int>::min() && right == -1))
      return false;
    result = left / right;
    return true;
  }
  return false;
}

template <class Number>
struct DoOperation {
  Evaluation<Number>& evaluation;
  Operation operation;
  template <class Iterator>
  void operator()(Iterator, Iterator) const
  {
    auto& stack = evaluation.stack;
    if (stack.size() < 2) {
      evaluation.failed = true;
      return;
    }
    const Number right = stack.back();
    stack.pop_back();
    const Number left = stack.back();
    stack.pop_back();
    Number result{};
    if (!Apply(left, operation, right, result))
      evaluation.failed = true;
    stack.push_back(result);
  }
};

template <class Number>
struct DoNegation {
  Evaluation<Number>& evaluation;
  template <class Iterator>
  void operator()(Iterator, Iterator) const
  {
    auto& stack = evaluation.stack;
    if (stack.empty()) {
      evaluation.failed = true;
      return;
    }
    if constexpr (std::numeric_limits<Number>::is_integer) {
      if (stack.back() == std::numeric_limits<Number>::min()) {
        evaluation.failed = true;
        return;
      }
    }
    stack.back() = -stack.back();
  }
};

template <class Number>
struct PushNumber {
  Evaluation<Number>& evaluation;
  void operator()(Number value) const { evaluation.stack.push_back(value); }
};

template <class Number>
const auto& NumberParser()
{
  if constexpr (std::numeric_limits<Number>::is_integer)
    return sp::int_p;
  else
    return sp::real_p;
}

template <class Number>
struct Calculator : sp::grammar<Calculator<Number>> {
  explicit Calculator(Evaluation<Number>& evaluation) : evaluation(evaluation) {}
  Evaluation<Number>& evaluation;

  template <class Scanner>
  struct definition {
    explicit definition(const Calculator& self)
    {
      auto& e = self.evaluation;
      using Op = DoOperation<Number>;
      expression = term >> *(('+' >> term)[Op{e, Operation::kPlus}] | ('-' >> term)[Op{e, Operation::kMinus}]);
      term = factor >> *(('*' >> factor)[Op{e, Operation::kMultiplies}] | ('/' >> factor)[Op{e, Operation::kDivides}]);
      factor = number | ('(' >> expression >> ')') | ('-' >> factor)[DoNegation<Number>{e}] | ('+' >> factor);
      number = NumberParser<Number>()[PushNumber<Number>{e}];
    }
    sp::rule<Scanner> expression, term, factor, number;
    const sp::rule<Scanner>& start() const { return expression; }
  };
};

// Deep enough for any typed expression, shallow enough for the stack: the grammar recurses
// once per open parenthesis and once per sign in front of a factor.
constexpr size_t kMaxNesting = 200;

// Whether the recursion the grammar would need for `bytes` stays within kMaxNesting. Mirrors the
// grammar: a sign in front of a factor and an open parenthesis each hold a level until the
// factor they start is complete.
bool NestingWithinLimit(const std::string& bytes)
{
  enum Level : char { kSign, kParenthesis };
  std::string levels;
  bool afterOperand = false;
  const auto completeFactor = [&] {
    while (!levels.empty() && levels.back() == kSign)
      levels.pop_back();
    afterOperand = true;
  };
  for (const char c : bytes) {
    if (c == ' ' || (c >= '\t' && c <= '\r'))
      continue;
    if ((c == '-' || c == '+') && !afterOperand) {
      levels.push_back(kSign);
    } else if (c == '(') {
      levels.push_back(kParenthesis);
      afterOperand = false;
    } else if (c == ')') {
      completeFactor();
      if (!levels.empty())
        levels.pop_back();
      completeFactor();
    } else if (c == '*' || c == '/' || c == '+' || c == '-') {
      afterOperand = false;
    } else {
      completeFactor();
    }
    if (levels.size() > kMaxNesting)
      return false;
  }
  return true;
}

// The value of the whole text, or none when it is no complete expression.
template <class Number>
std::optional<Number> EvaluateText(const Uni16String& text)
{
  std::string bytes = VelSys::PlatformCStringFromUni16String(text);
  bytes.resize(bytes.find('\0') == std::string::npos ? bytes.size() : bytes.find('\0'));
  // The white space of the C locale, byte by byte: other bytes, those of non-ASCII characters
  // among them, are significant.
  const sp::chset<char> blanks(" \t\n\v\f\r");
  if (!NestingWithinLimit(bytes))
    return std::nullopt;

  Evaluation<Number> evaluation;
  Calculator<Number> calculator(evaluation);
  const char* first = bytes.c_str();
  const char* last = first + bytes.size();
  // Blanks are skipped before every token, so trailing blanks leave the parse short of the end.
  const sp::parse_info<const char*> info = sp::parse(first, last, calculator, blanks);
  if (!info.full || evaluation.failed || evaluation.stack.empty())
    return std::nullopt;
  return evaluation.stack.back();
}

} // namespace

std::optional<double> VelUIDoubleModelArithmeticParser::Evaluate(const Uni16String& text)
{
  return EvaluateText<double>(text);
}

void VelUIDoubleModelArithmeticParser::SetString(VelUIModel& model, const Uni16String& text)
{
  if (const auto value = Evaluate(text))
    static_cast<VelUIDoubleModel&>(model).SetValue(*value);
}

bool VelUIDoubleModelArithmeticParser::CanRead(const VelUIModel&, const Uni16String& text) const
{
  return Evaluate(text).has_value();
}

std::optional<int> VelUIIntModelArithmeticParser::Evaluate(const Uni16String& text)
{
  return EvaluateText<int>(text);
}

void VelUIIntModelArithmeticParser::SetString(VelUIModel& model, const Uni16String& text)
{
  if (const auto value = Evaluate(text))
    static_cast<VelUIIntModel&>(model).SetValue(*value);
}

bool VelUIIntModelArithmeticParser::CanRead(const VelUIModel&, const Uni16String& text) const
{
  return Evaluate(text).has_value();
}

} // namespace VelUI

#if !defined(__clang__)
#pragma GCC diagnostic pop
#endif
