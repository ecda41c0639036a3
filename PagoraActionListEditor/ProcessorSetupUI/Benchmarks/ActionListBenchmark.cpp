// Loading and saving action lists of 1 to 10,000 steps of varied kinds, beside a bare Xerces-C
// parse and write of the same file; lists that hold much of one thing (attributes, children,
// depth, texts, comments, references); reading one large list parameter. Run from an optimised
// build:
//   ActionListBenchmark --benchmark_min_time=1
#include "ProcessorSetupUI/Private/Source/ActionListFile.h"
#include "ProcessorSetupUI/Private/Source/StepComparison.h"
#include "ProcessorSetupUI/Private/Source/WorkflowStep.h"

#include "StepKernel/ParameterXML.h"
#include "StepKernel/PWSDatum.h"
#include "StepKernel/StepKernel.h"
#include "VelSys/AtomicFile.h"
#include "VelSys/FileSpec.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/MemoryPolicy.h"
#include "VelUI/Models/VelUIDefaultListModel.h"
#include "VelXml/Document.h"
#include "VelXml/DocumentReader.h"
#include "VelXml/Comment.h"
#include "VelXml/Element.h"
#include "VelXml/FileSpecInStream.h"
#include "VelXml/OutStream.h"

#ifdef ACTIONLIST_BENCHMARK_REAL_ACTIVITIES
#include "Activities/PSImportColorList.h"
#include "Activities/ProcessorActionLib.h"
#include "Activities/SelectFileActivity.h"
#include "Framework/ActivityRegistration.h"
#endif

#include <benchmark/benchmark.h>

#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/LocalFileFormatTarget.hpp>
#include <xercesc/framework/MemBufFormatTarget.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/sax2/XMLReaderFactory.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLString.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <malloc.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// The step counts of the load and save benchmarks (their argument).
constexpr int kStepCounts[] = {1, 10, 100, 1000, 10000};

// Kinds of the benchmark's own, with the parameters a prepress step typically has: numbers,
// distances, flags, a choice and texts. The program's kinds join them when they are built in.
class Choice : public StepKernel::ChoiceModel {
public:
  int CountChoices() const override { return 4; }
  int32_t GetChoiceValue(int position) const override { return position * 100; }
  const char* GetChoiceDescription(int position) const override
  {
    static const char* const kNames[] = {"None", "Composite", "Separations", "Both"};
    return kNames[position];
  }
  int GetSelectedChoice() const override { return mSelected; }
  void SelectChoice(int position) override { mSelected = position; }
  int mSelected = 0;
};

class BenchActivity : public StepKernel::Activity {
public:
  // `size` scales the number of parameters, so that the kinds differ.
  BenchActivity(const char* id, const char* name, int size) : Activity(VelSys::FourCC(id), name, 0), mSize(size)
  {
    auto& list = GetParameters();
    for (int i = 0; i < size; ++i) {
      const std::string n = std::to_string(i);
      const uint32_t base = VelSys::FourCC(id) & 0xFFFF0000u;
      list.push_back(new ActivityParameter(0, base | (0x4130u + i), &mIntegers[i], "Integer" + n));
      list.push_back(new ActivityParameter(2, base | (0x4230u + i), &mReals[i], "Real" + n));
      list.push_back(new ActivityParameter(4096, base | (0x4330u + i), &mDistances[i], "Distance" + n));
      list.push_back(new ActivityParameter(14, base | (0x4430u + i), &mFlags[i], "Flag" + n));
    }
    list.push_back(new ActivityParameter(9, base() | 0x4530u, &mChoice, "Mode"));
    list.push_back(new ActivityParameter(18, base() | 0x4630u, &mText, "FileName"));
    list.push_back(new ActivityParameter(18, base() | 0x4730u, &mNumber, "Copies"));
    SetupDefaults(nullptr);
  }
  uint32_t base() const { return GetActivityID() & 0xFFFF0000u; }
  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    for (int i = 0; i < mSize; ++i) {
      mIntegers[i] = i * 7;
      mReals[i] = 0.1 * i + 0.25;
      mDistances[i] = 72000 + i;
      mFlags[i] = i % 2;
    }
    mChoice.mSelected = 2;
    mText.SetString(u"%jobname%_proof.pdf");
    mNumber.SetValue(12);
  }

  int mSize;
  int32_t mIntegers[8] = {}, mDistances[8] = {}, mFlags[8] = {};
  double mReals[8] = {};
  Choice mChoice;
  StepKernel::StringDataEntry mText;
  StepKernel::IntegerProperty mNumber;
};

template <int Size>
struct Kind : BenchActivity {
  static constexpr const char* kIDs[] = {"bk1 ", "bk2 ", "bk3 ", "bk4 "};
  static constexpr const char* kNames[] = {"BenchKind1", "BenchKind2", "BenchKind3", "BenchKind4"};
  Kind() : BenchActivity(kIDs[Size - 1], kNames[Size - 1], Size * 2) {}
};

std::vector<unsigned> RegisterKinds()
{
  std::vector<unsigned> kinds;
  auto add = [&]<class T>(T* prototype) {
    const unsigned id = prototype->GetActivityID();
    StepKernel::Activity::RegisterActivity(prototype);
    StepKernel::Activity::RegisterActivityCreator(id, &StepKernel::CreateActivity<T>);
    kinds.push_back(id);
  };
  add(new Kind<1>);
  add(new Kind<2>);
  add(new Kind<3>);
  add(new Kind<4>);
#ifdef ACTIONLIST_BENCHMARK_REAL_ACTIVITIES
  ProcessorActionLibInitialize();
  const auto& real = PagoraProcessor::RegisteredActivityOrder();
  kinds.insert(kinds.end(), real.begin(), real.end());
  SelectFileInitialise();
  kinds.push_back(VelSys::FourCC("SelF"));
#endif
  return kinds;
}

struct Fixture {
  int stepCount = 0;
  std::string folder;
  VelSys::FileSpec listFile;     // written once, read by every load
  VelSys::FileSpec saveFile;     // written by every save
  std::string xercesOut;         // written by every bare Xerces write
  WorkflowStepList steps;
  std::size_t kinds = 0;
  std::size_t bytes = 0;
};

const std::vector<unsigned>& Kinds()
{
  static const std::vector<unsigned> kinds = RegisterKinds();
  return kinds;
}

std::string& Folder()
{
  static std::string folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "actionlist-bench-XXXXXX").string();
    return std::string(mkdtemp(pattern.data()));
  }();
  return folder;
}

std::map<int, Fixture>& Fixtures()
{
  static std::map<int, Fixture> fixtures;
  return fixtures;
}

// The list of `stepCount` steps, written once to its own file.
Fixture& Shared(int stepCount)
{
  auto [entry, added] = Fixtures().try_emplace(stepCount);
  if (added) {
    Fixture& f = entry->second;
    f.stepCount = stepCount;
    const std::string prefix = Folder() + "/" + std::to_string(stepCount);
    f.folder = Folder();
    f.listFile = VelSys::FileSpec::FromPath(prefix + "-list.pal");
    f.saveFile = VelSys::FileSpec::FromPath(prefix + "-saved.pal");
    f.xercesOut = prefix + "-xerces.pal";
    const auto& kinds = Kinds();
    f.kinds = kinds.size();
    // Every other step is of the benchmark's own kinds, so that the list holds parameters
    // whatever the program's kinds declare; the others cycle through every kind.
    for (int i = 0; i < stepCount; ++i) {
      const unsigned id = i % 2 ? kinds[(i / 2) % kinds.size()] : kinds[(i / 2) % 4];
      auto step = std::make_unique<WorkflowStep>(StepKernel::Activity::FindActivity(id), nullptr, true);
      if (i % 3 == 0)
        step->SetLabel(u"Step label");
      f.steps.push_back(std::move(step));
    }
    const auto result = ActionListFile::Save(f.steps, f.listFile);
    if (!result) {
      std::fprintf(stderr, "cannot write the list: %s\n", result.error.c_str());
      std::exit(1);
    }
    f.bytes = std::filesystem::file_size(f.listFile.GetPath());
    std::fprintf(stderr, "action list of %d steps of %zu kinds, %zu bytes\n", stepCount, f.kinds, f.bytes);
  }
  return entry->second;
}

Fixture& Shared(const benchmark::State& state)
{
  return Shared(static_cast<int>(state.range(0)));
}

// Times `load` of the fixture's list: the steps it answers stay; freeing them belongs to closing
// the list and is left out of the time (BM_LoadAndFreeActionList counts it).
template <class Load>
void TimeLoad(benchmark::State& state, Load load)
{
  auto& f = Shared(state);
  for (auto _ : state) {
    std::optional<WorkflowStepList> steps = load(f.listFile);
    if (!steps || steps->size() != static_cast<std::size_t>(f.stepCount))
      state.SkipWithError("load failed");
    benchmark::DoNotOptimize(steps);
    state.PauseTiming();
    steps.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * f.bytes);
  state.counters["kinds"] = static_cast<double>(f.kinds);
}

// The load as the editor makes it.
void BM_LoadActionList(benchmark::State& state)
{
  TimeLoad(state, [](const VelSys::FileSpec& file) { return ActionListFile::Load(file); });
}

void BM_LoadAndFreeActionList(benchmark::State& state)
{
  auto& f = Shared(state);
  for (auto _ : state) {
    auto steps = ActionListFile::Load(f.listFile);
    if (!steps || steps->size() != static_cast<std::size_t>(f.stepCount))
      state.SkipWithError("load failed");
    benchmark::DoNotOptimize(steps);
  }
  state.SetBytesProcessed(state.iterations() * f.bytes);
}

// The load without the check of the stored values that opening a list makes: what the load cost
// before the check was added, for telling the check's own cost.
void BM_LoadWithoutValueCheck(benchmark::State& state)
{
  TimeLoad(state, [](const VelSys::FileSpec& file) {
    ActionListReadResult read;
    const auto document = ActionListFile::ReadDocument(file, read);
    return document ? ActionListFile::TakeSteps(*document) : std::nullopt;
  });
}

// The load's first half: the file read into the XML tree, no steps made.
void BM_ReadDocument(benchmark::State& state)
{
  auto& f = Shared(state);
  for (auto _ : state) {
    Xml::DocumentReader reader;
    if (!reader.parse(Xml::FileSpecInStream(f.listFile)))
      state.SkipWithError("read failed");
    benchmark::DoNotOptimize(reader.getDocument());
  }
  state.SetBytesProcessed(state.iterations() * f.bytes);
}

void BM_SaveActionList(benchmark::State& state)
{
  auto& f = Shared(state);
  for (auto _ : state) {
    if (!ActionListFile::Save(f.steps, f.saveFile))
      state.SkipWithError("save failed");
  }
  state.SetBytesProcessed(state.iterations() * f.bytes);
}

// The document and its text without the file: what the save costs apart from the disk.
void BM_SaveActionListToMemory(benchmark::State& state)
{
  auto& f = Shared(state);
  std::vector<const WorkflowStep*> steps;
  for (const auto& step : f.steps)
    steps.push_back(step.get());
  for (auto _ : state) {
    Xml::StringOutStream out;
    ActionListFile::WriteText(steps, out);
    benchmark::DoNotOptimize(out.GetString().data());
  }
  state.SetBytesProcessed(state.iterations() * f.bytes);
}

// The same text through a document of copies, as the save made it before: building the document,
// and writing a built one.
void BM_MakeDocument(benchmark::State& state)
{
  auto& f = Shared(state);
  for (auto _ : state)
    benchmark::DoNotOptimize(ActionListFile::MakeDocument(f.steps));
}

void BM_WriteDocumentToMemory(benchmark::State& state)
{
  auto& f = Shared(state);
  const auto document = ActionListFile::MakeDocument(f.steps);
  for (auto _ : state) {
    Xml::StringOutStream out;
    document->toStream(out);
    benchmark::DoNotOptimize(out.GetString().data());
  }
  state.SetBytesProcessed(state.iterations() * f.bytes);
}

std::unique_ptr<xercesc::XercesDOMParser> MakeParser()
{
  auto parser = std::make_unique<xercesc::XercesDOMParser>();
  parser->setValidationScheme(xercesc::XercesDOMParser::Val_Never);
  parser->setDoNamespaces(false);
  parser->setLoadExternalDTD(false);
  parser->setIncludeIgnorableWhitespace(false);
  return parser;
}

void BM_XercesParse(benchmark::State& state)
{
  auto& f = Shared(state);
  auto parser = MakeParser();
  for (auto _ : state) {
    parser->parse(f.listFile.GetPath().c_str());
    if (!parser->getDocument())
      state.SkipWithError("parse failed");
    parser->resetDocumentPool();
  }
  state.SetBytesProcessed(state.iterations() * f.bytes);
}

// Gives the free pages of the heap (the texts the files were made from) back to the system, so
// that the fresh memory a process faults in next (tools/measure-opening.py --pages) is what the
// measured code touches itself, however large the texts were.
void ReturnFreedPages()
{
  malloc_trim(0);
}

// The leanest parse Xerces offers: its SAX2 scanner with a handler that keeps nothing.
void TimeBareParse(benchmark::State& state, const VelSys::FileSpec& file, std::size_t bytes)
{
  std::unique_ptr<xercesc::SAX2XMLReader> reader(xercesc::XMLReaderFactory::createXMLReader());
  reader->setFeature(xercesc::XMLUni::fgSAX2CoreValidation, false);
  reader->setFeature(xercesc::XMLUni::fgSAX2CoreNameSpaces, false);
  reader->setFeature(xercesc::XMLUni::fgXercesLoadExternalDTD, false);
  xercesc::DefaultHandler handler;
  reader->setContentHandler(&handler);
  reader->setErrorHandler(&handler);
  ReturnFreedPages();
  for (auto _ : state)
    reader->parse(file.GetPath().c_str());
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
}

void BM_XercesSAXParse(benchmark::State& state)
{
  auto& f = Shared(state);
  TimeBareParse(state, f.listFile, f.bytes);
}

void BM_XercesWrite(benchmark::State& state)
{
  auto& f = Shared(state);
  auto parser = MakeParser();
  parser->parse(f.listFile.GetPath().c_str());
  xercesc::DOMDocument* document = parser->getDocument();
  XMLCh features[] = {'L', 'S', 0};
  xercesc::DOMImplementation* implementation = xercesc::DOMImplementationRegistry::getDOMImplementation(features);
  xercesc::DOMLSSerializer* serializer = implementation->createLSSerializer();
  serializer->getDomConfig()->setParameter(xercesc::XMLUni::fgDOMWRTFormatPrettyPrint, true);
  xercesc::DOMLSOutput* output = implementation->createLSOutput();
  XMLCh* encoding = xercesc::XMLString::transcode("UTF-8");
  output->setEncoding(encoding);
  for (auto _ : state) {
    xercesc::LocalFileFormatTarget target(f.xercesOut.c_str());
    output->setByteStream(&target);
    if (!serializer->write(document, output))
      state.SkipWithError("write failed");
  }
  xercesc::XMLString::release(&encoding);
  output->release();
  serializer->release();
  state.SetBytesProcessed(state.iterations() * f.bytes);
}

// The same serialize into memory, then the atomic write the save makes (temporary file, flush,
// rename): what the save is measured against.
void BM_XercesWriteAtomic(benchmark::State& state)
{
  auto& f = Shared(state);
  auto parser = MakeParser();
  parser->parse(f.listFile.GetPath().c_str());
  xercesc::DOMDocument* document = parser->getDocument();
  XMLCh features[] = {'L', 'S', 0};
  xercesc::DOMImplementation* implementation = xercesc::DOMImplementationRegistry::getDOMImplementation(features);
  xercesc::DOMLSSerializer* serializer = implementation->createLSSerializer();
  serializer->getDomConfig()->setParameter(xercesc::XMLUni::fgDOMWRTFormatPrettyPrint, true);
  xercesc::DOMLSOutput* output = implementation->createLSOutput();
  XMLCh* encoding = xercesc::XMLString::transcode("UTF-8");
  output->setEncoding(encoding);
  for (auto _ : state) {
    xercesc::MemBufFormatTarget target(f.bytes + 4096);
    output->setByteStream(&target);
    if (!serializer->write(document, output) ||
        !VelSys::WriteFileAtomically(f.xercesOut,
                                     std::string_view(reinterpret_cast<const char*>(target.getRawBuffer()), target.getLen())))
      state.SkipWithError("write failed");
  }
  xercesc::XMLString::release(&encoding);
  output->release();
  serializer->release();
  state.SetBytesProcessed(state.iterations() * f.bytes);
}

// A folder of its own holding `count` other files (empty, named as lists), made once for each count.
const std::string& FolderBeside(int count)
{
  static std::map<int, std::string> folders;
  auto [entry, added] = folders.try_emplace(count);
  if (added) {
    entry->second = Folder() + "/beside-" + std::to_string(count);
    std::filesystem::create_directories(entry->second);
    for (int i = 0; i < count; ++i)
      std::ofstream(entry->second + "/other list " + std::to_string(i) + ".pal");
  }
  return entry->second;
}

// Saving a list of 10 steps in a folder beside n other files, and the bare atomic write of a short
// text there: a save looks up its own names only, so its cost does not grow with the folder.
void BM_SaveBesideFiles(benchmark::State& state)
{
  auto& f = Shared(10);
  const VelSys::FileSpec file = VelSys::FileSpec::FromPath(FolderBeside(static_cast<int>(state.range(0))) + "/saved.pal");
  for (auto _ : state) {
    if (!ActionListFile::Save(f.steps, file))
      state.SkipWithError("save failed");
  }
}

void BM_AtomicWriteBesideFiles(benchmark::State& state)
{
  const std::string path = FolderBeside(static_cast<int>(state.range(0))) + "/written.txt";
  const std::string text(1000, 'x');
  for (auto _ : state) {
    if (!VelSys::WriteFileAtomically(path, text))
      state.SkipWithError("write failed");
  }
}

// Lists of one step that hold much of one thing, in each dimension a file can grow in: the
// reader's time must grow with the file whatever grows (the argument is how many: attributes,
// children, levels, characters, comments or references).
enum class Shape {
  kAttributes,
  kChildren,
  kDepth,
  kText,
  kComment,
  kComments,
  kReferences,
  kNonAscii,
  kNamespaces,
  kDeclarations
};

struct ShapeInfo {
  Shape shape;
  const char* name;
};

constexpr ShapeInfo kShapes[] = {
  {Shape::kAttributes, "attributes"}, // on the step's first parameter
  {Shape::kChildren, "children"},     // empty elements in the step
  {Shape::kDepth, "depth"},           // levels of elements in the step, in chains of 1,000 (the reader refuses 1,024)
  {Shape::kText, "text"},             // characters of one text
  {Shape::kComment, "comment"},       // characters of one comment
  {Shape::kComments, "comments"},     // comments in the step
  {Shape::kReferences, "references"}, // entity and character references in one text
  {Shape::kNonAscii, "nonascii"},     // characters of one text, none of them ASCII
  {Shape::kNamespaces, "namespaces"}, // elements in the step, each declaring a namespace of its own and named in it
  {Shape::kDeclarations, "declarations"}, // elements of one name in the step, each declaring a namespace of its own
};

// The text of a list of one step of the first benchmark kind.
const std::string& OneStepText()
{
  static const std::string text = [] {
    Fixture& one = Shared(1);
    std::ifstream file(one.listFile.GetPath());
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }();
  return text;
}

std::string Letters(int count)
{
  std::string letters;
  for (int i = 0; i < count; ++i)
    letters += static_cast<char>('a' + i % 26);
  return letters;
}

std::string ShapeText(Shape shape, int count)
{
  std::string text = OneStepText();
  std::string inside; // what goes into the step, after its parameters
  switch (shape) {
  case Shape::kAttributes: {
    std::string attributes;
    for (int i = 0; i < count; ++i)
      attributes += " Foreign" + std::to_string(i) + "=\"v" + std::to_string(i) + "\"";
    const std::size_t first = text.find("<Preference ") + std::strlen("<Preference");
    text.insert(first, attributes);
    return text;
  }
  case Shape::kChildren:
    inside = "<Items>";
    for (int i = 0; i < count; ++i)
      inside += "<Item/>";
    inside += "</Items>";
    break;
  case Shape::kDepth:
    for (int chain = 0; chain < std::max(1, count / 1000); ++chain) {
      const int levels = std::min(count, 1000);
      for (int i = 0; i < levels; ++i)
        inside += "<Level>";
      for (int i = 0; i < levels; ++i)
        inside += "</Level>";
    }
    break;
  case Shape::kText: inside = "<Note>" + Letters(count) + "</Note>"; break;
  case Shape::kComment: inside = "<!--" + Letters(count) + "-->"; break;
  case Shape::kComments:
    for (int i = 0; i < count; ++i)
      inside += "<!--" + std::to_string(i) + "-->";
    break;
  case Shape::kNonAscii: {
    // Two, three and four bytes in UTF-8; the last two UTF-16 surrogate pairs.
    static const char* const kCharacters[] = {"\u00E9", "\u00DF", "\u0416", "\u4E2D", "\u3042", "\U0001F3A8", "\U0001D11E"};
    inside = "<Note>";
    for (int i = 0; i < count; ++i)
      inside += kCharacters[i % std::size(kCharacters)];
    inside += "</Note>";
    break;
  }
  case Shape::kNamespaces:
    for (int i = 0; i < count; ++i) {
      const std::string prefix = "n" + std::to_string(i);
      inside += "<" + prefix + ":Item xmlns:" + prefix + "=\"http://www.example.com/namespaces/action-lists/steps/" + std::to_string(i) + "\"/>";
    }
    break;
  case Shape::kDeclarations:
    for (int i = 0; i < count; ++i)
      inside += "<Item xmlns:n" + std::to_string(i) + "=\"http://www.example.com/namespaces/action-lists/steps/" + std::to_string(i) + "\"/>";
    break;
  case Shape::kReferences: {
    static const char* const kReferences[] = {"&lt;", "&amp;", "&#233;", "&#x1F3A8;", "&gt;", "&quot;"};
    inside = "<Note>";
    for (int i = 0; i < count; ++i)
      inside += kReferences[i % std::size(kReferences)];
    inside += "</Note>";
    break;
  }
  }
  text.insert(text.find("</pws.activity>"), inside);
  return text;
}

struct ShapeFile {
  VelSys::FileSpec file;
  std::size_t bytes = 0;
};

// Each shape and count written once.
const ShapeFile& SharedShape(Shape shape, int count)
{
  static std::map<std::pair<Shape, int>, ShapeFile> files;
  auto [entry, added] = files.try_emplace({shape, count});
  if (added) {
    const std::string text = ShapeText(shape, count);
    entry->second.file = VelSys::FileSpec::FromPath(Folder() + "/shape-" + std::string(kShapes[static_cast<int>(shape)].name) +
                                                    "-" + std::to_string(count) + ".pal");
    if (!VelSys::WriteFileAtomically(entry->second.file.GetPath(), text)) {
      std::fprintf(stderr, "cannot write %s\n", entry->second.file.GetPath().c_str());
      std::exit(1);
    }
    entry->second.bytes = text.size();
  }
  return entry->second;
}

// Loads of a list of `stepCount` steps as the editor makes them; `free`: with the steps freed, as
// closing the list frees them, else freed outside the time.
void TimeLoadOf(benchmark::State& state, const ShapeFile& f, std::size_t stepCount, bool free)
{
  ReturnFreedPages();
  for (auto _ : state) {
    WorkflowStepList steps;
    if (std::optional<WorkflowStepList> loaded = ActionListFile::Load(f.file))
      steps = std::move(*loaded);
    if (steps.size() != stepCount)
      state.SkipWithError("load failed");
    benchmark::DoNotOptimize(steps);
    if (!free)
      state.PauseTiming();
    WorkflowStepList().swap(steps);
    if (!free)
      state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(f.bytes));
}

void BM_LoadShape(benchmark::State& state, Shape shape)
{
  TimeLoadOf(state, SharedShape(shape, static_cast<int>(state.range(0))), 1, false);
  state.SetComplexityN(state.range(0));
}

void BM_LoadAndFreeShape(benchmark::State& state, Shape shape)
{
  TimeLoadOf(state, SharedShape(shape, static_cast<int>(state.range(0))), 1, true);
  state.SetComplexityN(state.range(0));
}

// The reader alone: the file into the XML tree, and the tree freed.
void BM_ReadShape(benchmark::State& state, Shape shape)
{
  const ShapeFile& f = SharedShape(shape, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    Xml::DocumentReader reader;
    if (!reader.parse(Xml::FileSpecInStream(f.file)))
      state.SkipWithError("read failed");
    benchmark::DoNotOptimize(reader.getDocument());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(f.bytes));
  state.SetComplexityN(state.range(0));
}

void BM_XercesSAXParseShape(benchmark::State& state, Shape shape)
{
  const ShapeFile& f = SharedShape(shape, static_cast<int>(state.range(0)));
  TimeBareParse(state, f.file, f.bytes);
  state.SetComplexityN(state.range(0));
}

// Each benchmark of every shape at 1,000, 10,000 and 100,000 of its unit.
void RegisterShapes()
{
  using Function = void (*)(benchmark::State&, Shape);
  const std::pair<const char*, Function> kinds[] = {{"BM_LoadShape", BM_LoadShape},
                                                    {"BM_LoadAndFreeShape", BM_LoadAndFreeShape},
                                                    {"BM_ReadShape", BM_ReadShape},
                                                    {"BM_XercesSAXParseShape", BM_XercesSAXParseShape}};
  for (const ShapeInfo& shape : kShapes)
    for (const auto& [name, function] : kinds)
      benchmark::RegisterBenchmark((std::string(name) + "/" + shape.name).c_str(), function, shape.shape)
        ->Arg(1000)
        ->Arg(10000)
        ->Arg(100000)
        ->Unit(benchmark::kMillisecond);
}

#ifdef ACTIONLIST_BENCHMARK_GENERATOR
// The lists of tools/make-large-action-list.py: steps of every kind in turn, each with its own
// identifier and label, and only every eighth with parameters (two, of keys no kind declares).
const ShapeFile& Generated(int steps)
{
  static std::map<int, ShapeFile> files;
  auto [entry, added] = files.try_emplace(steps);
  if (added) {
    const std::string path = Folder() + "/generated-" + std::to_string(steps) + ".pal";
    const std::string command =
      "python3 '" ACTIONLIST_BENCHMARK_GENERATOR "' --steps " + std::to_string(steps) + " '" + path + "'";
    if (std::system(command.c_str()) != 0) {
      std::fprintf(stderr, "cannot generate %s\n", path.c_str());
      std::exit(1);
    }
    entry->second.file = VelSys::FileSpec::FromPath(path);
    entry->second.bytes = std::filesystem::file_size(path);
  }
  return entry->second;
}

void BM_LoadGenerated(benchmark::State& state)
{
  TimeLoadOf(state, Generated(static_cast<int>(state.range(0))), static_cast<std::size_t>(state.range(0)), false);
}

void BM_LoadAndFreeGenerated(benchmark::State& state)
{
  TimeLoadOf(state, Generated(static_cast<int>(state.range(0))), static_cast<std::size_t>(state.range(0)), true);
}

void BM_XercesSAXParseGenerated(benchmark::State& state)
{
  const ShapeFile& f = Generated(static_cast<int>(state.range(0)));
  TimeBareParse(state, f.file, f.bytes);
}

// A list of one file-selection step holding n entries in its list, each with a label of its own.
const ShapeFile& SelectFileItems(int count)
{
  static std::map<int, ShapeFile> files;
  auto [entry, added] = files.try_emplace(count);
  if (added) {
    const std::string& one = OneStepText();
    std::string text = one.substr(0, one.find("<pws.activity "));
    text += "  <pws.activity Version=\"2.0\" UniqueID=\"e762aba2-6f14-4bf7-b06b-3ab10e2d62f8\" Name=\"SelectFile\" "
            "Key=\"SelF\">\n    <Preference Key=\"SelL\" Name=\"SelectList\" Type=\"List\">\n";
    for (int i = 1; i <= count; ++i) {
      const auto field = [&](const char* key, const char* name, const char* type, const std::string& value) {
        text += std::string("        <Preference Key=\"") + key + "\" Name=\"" + name + "\" Type=\"" + type +
                "\">\n          <Value>" + value + "</Value>\n        </Preference>\n";
      };
      text += "      <Preference Key=\"" + std::to_string(i) + "\" Type=\"Record\">\n";
      field("Sval", "OptionValue", "Integer", "4");
      field("Sopt", "Option", "Text", i % 2 ? "N" : "A");
      field("Sall", "AllFiles", "Boolean", "False");
      field("OvFS", "Overwrite File SmartName", "Boolean", "False");
      field("From", "SelectFrom", "Enumeration", "SInp");
      field("FrmL", "SelectFromLabel", "Text", "Label " + std::to_string(i));
      text += "      </Preference>\n";
    }
    text += "    </Preference>\n  </pws.activity>\n</pws.activities>\n";
    entry->second.file = VelSys::FileSpec::FromPath(Folder() + "/items-" + std::to_string(count) + ".pal");
    if (!VelSys::WriteFileAtomically(entry->second.file.GetPath(), text))
      std::exit(1);
    entry->second.bytes = text.size();
  }
  return entry->second;
}

void BM_LoadItems(benchmark::State& state)
{
  TimeLoadOf(state, SelectFileItems(static_cast<int>(state.range(0))), 1, false);
}

void BM_LoadAndFreeItems(benchmark::State& state)
{
  TimeLoadOf(state, SelectFileItems(static_cast<int>(state.range(0))), 1, true);
}

void BM_XercesSAXParseItems(benchmark::State& state)
{
  const ShapeFile& f = SelectFileItems(static_cast<int>(state.range(0)));
  TimeBareParse(state, f.file, f.bytes);
}

BENCHMARK(BM_LoadItems)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadAndFreeItems)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XercesSAXParseItems)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void GeneratedCounts(benchmark::internal::Benchmark* benchmark)
{
  for (int count : {1, 10, 100, 1000, 10000, 100000})
    benchmark->Arg(count);
  benchmark->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_LoadGenerated)->Apply(GeneratedCounts);
BENCHMARK(BM_LoadAndFreeGenerated)->Apply(GeneratedCounts);
BENCHMARK(BM_XercesSAXParseGenerated)->Apply(GeneratedCounts);
#endif

// A list parameter of n items, as a crafted or merely large file may hold one: reading it must
// take time linear in n (--benchmark_filter=ReadListParameter shows the fitted complexity).
void BM_ReadListParameter(benchmark::State& state)
{
  const auto count = static_cast<int>(state.range(0));
  PWSList list;
  for (int i = 0; i < count; ++i)
    list.AppendItem(PWSDatum(i));
  Xml::Element parameter("Preference");
  parameter.setAttribute("Key", "PLst");
  StepKernel::WritePWSDatumToXml(parameter, list);
  for (auto _ : state) {
    PWSDatum read;
    if (!StepKernel::ReadPWSDatumFromXml(parameter, read) || PWSList(read).CountItems() != count)
      state.SkipWithError("the list did not read back");
    benchmark::DoNotOptimize(read);
  }
  state.SetComplexityN(count);
}

// A record parameter of n keys: reading it must take time linear in n too.
void BM_ReadRecordParameter(benchmark::State& state)
{
  const auto count = static_cast<int>(state.range(0));
  PWSRecord record;
  for (int i = 0; i < count; ++i)
    record.AppendNewKey(static_cast<uint32_t>(0x41410000 + i), PWSDatum(i));
  Xml::Element parameter("Preference");
  parameter.setAttribute("Key", "PRec");
  StepKernel::WritePWSDatumToXml(parameter, record);
  for (auto _ : state) {
    PWSDatum read;
    if (!StepKernel::ReadPWSDatumFromXml(parameter, read) || read.CountRecordKeys() != count)
      state.SkipWithError("the record did not read back");
    benchmark::DoNotOptimize(read);
  }
  state.SetComplexityN(count);
}

// Writing it back, each field once.
void BM_WriteRecordParameter(benchmark::State& state)
{
  const auto count = static_cast<int>(state.range(0));
  PWSRecord record;
  for (int i = 0; i < count; ++i)
    record.AppendNewKey(static_cast<uint32_t>(0x41410000 + i), PWSDatum(i));
  for (auto _ : state) {
    Xml::Element parameter("Preference");
    StepKernel::WritePWSDatumToXml(parameter, record);
    benchmark::DoNotOptimize(parameter);
  }
  state.SetComplexityN(count);
}

// Taking down the step list of a window holding n steps: the list model owns the steps and
// listens to each of them.
void BM_StepListTeardown(benchmark::State& state)
{
  const auto count = static_cast<int>(state.range(0));
  StepKernel::Activity* prototype = StepKernel::Activity::FindActivity(Kinds().front());
  for (auto _ : state) {
    state.PauseTiming();
    auto steps = std::make_unique<VelUI::VelUIDefaultListModel>();
    for (int i = 0; i < count; ++i)
      steps->InsertItem(i, new WorkflowStep(prototype, nullptr, false));
    state.ResumeTiming();
    steps.reset();
  }
  state.SetComplexityN(count);
}

#ifdef ACTIONLIST_BENCHMARK_REAL_ACTIVITIES
// A colour list of n entries.
std::unique_ptr<PagoraProcessor::PSImportColorList> ColorList(int count)
{
  auto list = std::make_unique<PagoraProcessor::PSImportColorList>();
  for (int i = 0; i < count; ++i) {
    auto color = std::make_unique<PagoraProcessor::PSImportColor>();
    color->SetData("Color " + std::to_string(i), "", 10, 20, 30, 40, PagoraProcessor::PSImportColor::kUserDefined,
                   false, false);
    list->InsertColor(count, std::move(color));
  }
  return list;
}

// Merging a colour list file into a list that holds the same names: every entry changes.
void BM_MergeColorList(benchmark::State& state)
{
  const auto count = static_cast<int>(state.range(0));
  const auto file = VelSys::FileSpec::FromPath(
      (std::filesystem::temp_directory_path() / ("ActionListBenchmark-colors-" + std::to_string(count) + ".xml"))
          .string());
  ColorList(count)->SaveColorList(file);
  for (auto _ : state) {
    state.PauseTiming();
    auto list = ColorList(count);
    state.ResumeTiming();
    if (!list->ReadColorList(file) || list->GetNumberOfItems() != count)
      state.SkipWithError("the colour list did not merge");
    state.PauseTiming();
    list.reset();
    state.ResumeTiming();
  }
  std::filesystem::remove(file.GetPath());
  state.SetComplexityN(count);
}

// Taking a list model of n items down, as closing a window does.
void BM_ColorListTeardown(benchmark::State& state)
{
  const auto count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto list = ColorList(count);
    state.ResumeTiming();
    list.reset();
  }
  state.SetComplexityN(count);
}
#endif

// A step of the first benchmark kind carrying `count` each of what the kind does not write:
// attributes on its first parameter, comments among its parameters and "Conditional" children.
std::unique_ptr<Xml::Element> LargeCarryingStep(int count)
{
  const WorkflowStep defaults(StepKernel::Activity::FindActivity(Kinds()[0]), nullptr, true);
  std::unique_ptr<Xml::Element> element = defaults.GetXml()->clone();
  Xml::Element& first = *element->getElement("Preference");
  for (int i = 0; i < count; ++i) {
    const std::string n = std::to_string(i);
    first.appendAttribute("Foreign" + n, "v" + n);
    element->addChild(std::make_unique<Xml::Comment>(" note " + n + " "));
    Xml::Element* conditional = element->addElement("Conditional");
    conditional->setAttribute("Parameter", "P" + n);
    conditional->setAttribute("Value", n);
  }
  return element;
}

// Committing an edit of such a step: the rebuild from its activity with what it carries over.
void BM_RebuildLargeStep(benchmark::State& state)
{
  Kinds();
  WorkflowStep step(StepKernel::Activity::FindActivity(Kinds()[0]), LargeCarryingStep(static_cast<int>(state.range(0))),
                    false);
  step.StartEditing();
  for (auto _ : state)
    step.SaveXml();
  state.SetComplexityN(state.range(0));
}

// Comparing such a step with its rebuilt element, as the conversion does.
void BM_CompareLargeStep(benchmark::State& state)
{
  Kinds();
  const std::unique_ptr<Xml::Element> read = LargeCarryingStep(static_cast<int>(state.range(0)));
  WorkflowStep step(StepKernel::Activity::FindActivity(Kinds()[0]), read->clone(), false);
  step.StartEditing();
  step.SaveXml();
  for (auto _ : state) {
    const std::vector<StepChange> changes = CompareRebuiltStep(*read, *step.GetXml());
    if (!changes.empty())
      state.SkipWithError("the rebuilt step differs");
    benchmark::DoNotOptimize(changes);
  }
  state.SetComplexityN(state.range(0));
}

// The floor: a deep copy of such a step, which touches each of its nodes once.
void BM_CopyLargeStep(benchmark::State& state)
{
  Kinds();
  const std::unique_ptr<Xml::Element> read = LargeCarryingStep(static_cast<int>(state.range(0)));
  for (auto _ : state)
    benchmark::DoNotOptimize(read->clone());
  state.SetComplexityN(state.range(0));
}

// 10,000 and 100,000 of each carried part: linear time takes ten times as long for the larger.
void CarriedCounts(benchmark::internal::Benchmark* benchmark)
{
  benchmark->Arg(10000)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
}

void StepCounts(benchmark::internal::Benchmark* benchmark)
{
  for (int count : kStepCounts)
    benchmark->Arg(count);
  benchmark->Unit(benchmark::kMillisecond);
}

// 1,000 to 64,000 items, with the fitted complexity.
void ItemCounts(benchmark::internal::Benchmark* benchmark)
{
  benchmark->Arg(1000)->Arg(4000)->Arg(16000)->Arg(64000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
}

BENCHMARK(BM_ReadListParameter)->Apply(ItemCounts);
BENCHMARK(BM_ReadRecordParameter)->Apply(ItemCounts);
BENCHMARK(BM_WriteRecordParameter)->Apply(ItemCounts);
BENCHMARK(BM_StepListTeardown)->Apply(ItemCounts);
#ifdef ACTIONLIST_BENCHMARK_REAL_ACTIVITIES
BENCHMARK(BM_MergeColorList)->Apply(ItemCounts);
BENCHMARK(BM_ColorListTeardown)->Apply(ItemCounts);
#endif
BENCHMARK(BM_RebuildLargeStep)->Apply(CarriedCounts);
BENCHMARK(BM_CompareLargeStep)->Apply(CarriedCounts);
BENCHMARK(BM_CopyLargeStep)->Apply(CarriedCounts);
BENCHMARK(BM_LoadActionList)->Apply(StepCounts);
BENCHMARK(BM_LoadWithoutValueCheck)->Apply(StepCounts);
BENCHMARK(BM_LoadAndFreeActionList)->Apply(StepCounts);
BENCHMARK(BM_ReadDocument)->Apply(StepCounts);
BENCHMARK(BM_XercesParse)->Apply(StepCounts);
BENCHMARK(BM_XercesSAXParse)->Apply(StepCounts);
BENCHMARK(BM_SaveActionList)->Apply(StepCounts);
BENCHMARK(BM_SaveActionListToMemory)->Apply(StepCounts);
BENCHMARK(BM_MakeDocument)->Apply(StepCounts);
BENCHMARK(BM_WriteDocumentToMemory)->Apply(StepCounts);
BENCHMARK(BM_XercesWrite)->Apply(StepCounts);
BENCHMARK(BM_XercesWriteAtomic)->Apply(StepCounts);
BENCHMARK(BM_SaveBesideFiles)->Arg(0)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AtomicWriteBesideFiles)->Arg(0)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
  // The program's own memory policy, so that loads are timed as the editor does them.
  VelSys::KeepFreedMemoryForReuse();
  xercesc::XMLPlatformUtils::Initialize();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  RegisterShapes();
  // As the program is when the operator first opens a list: the kinds registered, the reading
  // prepared at start-up and the kinds once the first window showed.
  ActionListFile::PrepareReading();
  ActionListFile::PrepareKinds(Kinds());
  // To look at the files: ACTIONLIST_BENCHMARK_KEEP=1 keeps the folder.
  const bool keep = std::getenv("ACTIONLIST_BENCHMARK_KEEP") != nullptr;
  if (keep)
    std::fprintf(stderr, "files kept in %s\n", Folder().c_str());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ignored;
  if (!keep)
    std::filesystem::remove_all(Folder(), ignored);
  Fixtures().clear();
  xercesc::XMLPlatformUtils::Terminate();
  return 0;
}
