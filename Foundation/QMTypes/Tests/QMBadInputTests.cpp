#include "QMTypes/QMTypes.h"
#include <gtest/gtest.h>
#include <string>

namespace {

using Bytes = std::vector<unsigned char>;

Bytes Pack(const QM_IPackable& value) {
  QM_TMemoryStream bytes;
  QM_TDataStream stream(bytes);
  stream << value;
  return bytes.Bytes();
}

Bytes Name(const std::string& name) {
  Bytes bytes = {static_cast<unsigned char>(name.size())};
  bytes.insert(bytes.end(), name.begin(), name.end());
  return bytes;
}

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts)
    all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Reads the bytes as one value of any class; answers the exception's message, or "" on success.
std::string Refusal(const Bytes& bytes) {
  QM_TMemoryStream in(bytes.data(), 1, bytes.size(), nullptr);
  QM_TDataStream stream(in);
  try {
    stream.UnpackNewObject();
  } catch (const QM_EException& exception) {
    return exception.QM_Message().str().empty() ? "(no text)" : exception.QM_Message().str();
  }
  return "";
}

TEST(QMBadInput, EveryTruncationOfAPackedValueIsRefused) {
  QM_TDict dict;
  dict.Insert("Name", QM_TAny("Job"));
  QM_TList list;
  list.Append(QM_TAny(QM_TURL(QM_TString("file:///x"))));
  list.Append(QM_TAny(2.0));
  dict.Insert("Files", QM_TAny(list));
  dict.Insert("Error", QM_TAny(QM_EException(QM_TString("e"), "f", 1)));
  const Bytes whole = Pack(dict);
  ASSERT_EQ(Refusal(whole), "");
  for (std::size_t length = 0; length < whole.size(); ++length) {
    SCOPED_TRACE(length);
    EXPECT_NE(Refusal(Bytes(whole.begin(), whole.begin() + static_cast<long>(length))), "");
  }
}

struct BadCase {
  const char* what;
  Bytes bytes;
};

TEST(QMBadInput, MalformedValuesAreRefusedWithAMiddlewareException) {
  const Bytes string = Name("QM_TString");
  const BadCase cases[] = {
      {"text announcing 4 GB", Concat({{'o'}, string, {'s', 0xFF, 0xFF, 0xFF, 0xF0, 'a'}})},
      {"text longer than the bytes left", Concat({{'o'}, string, {'s', 0, 0, 1, 0, 'a', 'b'}})},
      {"dictionary announcing 16 million entries",
       Concat({{'o'}, Name("QM_TDict"), {'c', 0x00, 0xFF, 0xFF, 0xFF}})},
      {"list counting more entries than bytes", Concat({{'o'}, Name("QM_TList"), {'c', 0, 0, 0, 9, 'n'}})},
      {"integer where a text belongs", Concat({{'o'}, string, {'i', 0, 0, 0, 0, 0, 0, 0, 1}})},
      {"boolean of value 7", Concat({{'o'}, Name("QM_TBool"), {'b', 7}})},
      {"unknown tag", Concat({{'o'}, string, {'?'}})},
      {"unknown class", Concat({{'o'}, Name("QM_TNoSuchClass"), {'s', 0, 0, 0, 0}})},
      {"class that cannot be unpacked", Concat({{'o'}, Name("QM_TSocket")})},
      {"interface name as class", Concat({{'o'}, Name("QM_IPackable")})},
      {"object without a class name", Bytes{'o', 0}},
      {"class name running past the end", Bytes{'o', 200, 'Q', 'M'}},
      {"section of the wrong class",
       Concat({{'o'}, Name("QM_EException"), {'{'}, Name("QM_EException")})},
      {"empty input", Bytes{}},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NE(Refusal(c.bytes), "");
  }
}

TEST(QMBadInput, NestingBeyondTheLimitIsRefusedAndWithinItAccepted) {
  auto nested = [](unsigned depth) {
    // Each level is a list holding one any: two objects per level, the outermost list first.
    const Bytes level = Concat({{'o'}, Name("QM_TList"), {'c', 0, 0, 0, 1}});
    Bytes bytes;
    for (unsigned i = 0; i < depth; ++i)
      bytes.insert(bytes.end(), level.begin(), level.end());
    bytes.push_back('n');
    return bytes;
  };
  EXPECT_EQ(Refusal(nested(QM_TDataStream::kMaxDepth)), "");
  EXPECT_NE(Refusal(nested(QM_TDataStream::kMaxDepth + 1)), "");
  EXPECT_NE(Refusal(nested(100000)), "");
}

TEST(QMBadInput, AValueOfAnotherClassIsRefusedByATypedRead) {
  const Bytes bytes = Pack(QM_TString("not a dictionary"));
  QM_TMemoryStream in(bytes.data(), 1, bytes.size(), nullptr);
  QM_TDataStream stream(in);
  QM_TDict dict;
  dict.Insert("kept", QM_TAny(1));
  EXPECT_THROW(stream >> dict, QM_EException);
  EXPECT_TRUE(dict.Contains("kept"));
}

TEST(QMBadInput, AnUnboundDataStreamRaises) {
  QM_TDataStream stream;
  EXPECT_THROW(stream.PackBool(true), QM_EException);
  EXPECT_THROW(stream.UnpackBool(), QM_EException);
}

} // namespace

TEST(QMBadInput, AStreamBuildsNoMoreEntriesThanItsLimit) {
  // Absent values take a byte each and become an object each: the limit counts entries.
  Bytes list = Concat({{'o'}, Name("QM_TList"), {'c', 0, 0, 0, 10}});
  list.insert(list.end(), 10, 'n');
  const auto read = [&](std::size_t limit) {
    QM_TMemoryStream in(list.data(), 1, list.size(), nullptr);
    QM_TDataStream stream(in);
    stream.SetEntryLimit(limit);
    QM_TList value;
    stream >> value;
    EXPECT_EQ(stream.EntriesRead(), 12u);
    return value.Entries();
  };
  EXPECT_EQ(read(12), 10u);
  try {
    read(11);
    FAIL() << "read beyond the limit";
  } catch (const QM_EException& exception) {
    EXPECT_EQ(exception.QM_Message().str(), "more than 11 entries");
  }
  EXPECT_EQ(Refusal(list), "");
}
