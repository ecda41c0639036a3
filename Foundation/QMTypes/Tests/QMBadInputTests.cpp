/*
 * Feeds broken, truncated and oversized byte sequences to the data stream and checks that they are
 * refused with a QM_EException. Helpers build the bytes by hand or by packing real values, and
 * Refusal turns the outcome into a string, where an empty one means success. Several tests read a
 * valid form first, so that a refusal can be put down to the damage. The last test bounds the
 * number of entries a stream may read.
 */
#include "QMTypes/QMTypes.h"
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

using Bytes = std::vector<unsigned char>;

Bytes Pack(const QM_IPackable& value) {
  QM_TMemoryStream bytes;
  QM_TDataStream stream(bytes);
  stream << value;
  return bytes.Bytes();
}

// One length byte, then the characters, so a name can have at most 255 of them: "QM_TList" gives
// an 8 and then its 8 characters.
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
    // An exception without text must not look like success, which is the empty string. Other
    // exception types are not caught here and so fail the test.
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
  // Were the whole value refused, the refusals of its parts below would prove nothing.
  ASSERT_EQ(Refusal(whole), "");
  // Takes each strict prefix, from no bytes up to one short of the whole; the nested list, URL and
  // exception make cuts fall inside several kinds of value.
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
  // Lengths and counts take four bytes, highest first: 0xFF 0xFF 0xFF 0xF0 announces 4294967280
  // characters with one present, and 0 0 1 0 announces 256 with two present.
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
  // A depth of 2 gives two levels of 15 bytes and the final n, 31 bytes in all, with the first
  // list still open when the second begins.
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
  // Far past the limit, a reader that kept recursing could run out of stack, so it has to stop
  // early.
  EXPECT_NE(Refusal(nested(100000)), "");
}

TEST(QMBadInput, AValueOfAnotherClassIsRefusedByATypedRead) {
  const Bytes bytes = Pack(QM_TString("not a dictionary"));
  QM_TMemoryStream in(bytes.data(), 1, bytes.size(), nullptr);
  QM_TDataStream stream(in);
  QM_TDict dict;
  dict.Insert("kept", QM_TAny(1));
  EXPECT_THROW(stream >> dict, QM_EException);
  // A refused read must leave the target as it was, not half replaced.
  EXPECT_TRUE(dict.Contains("kept"));
}

TEST(QMBadInput, AnUnboundDataStreamRaises) {
  QM_TDataStream stream;
  EXPECT_THROW(stream.PackBool(true), QM_EException);
  EXPECT_THROW(stream.UnpackBool(), QM_EException);
}

} // namespace

TEST(QMBadInput, AStreamBuildsNoMoreEntriesThanItsLimit) {
  // Absent values take a byte each and become an object each: the limit counts entries. A
  // count of more entries than the limit leaves is refused as soon as it is read.
  Bytes list = Concat({{'o'}, Name("QM_TList"), {'c', 0, 0, 0, 10}});
  list.insert(list.end(), 10, 'n');
  Bytes dict = Concat({{'o'}, Name("QM_TDict"), {'c', 0, 0, 0, 3}});
  for (char key : std::string("abc"))
    dict.insert(dict.end(), {'s', 0, 0, 0, 1, static_cast<unsigned char>(key), 'n'});
  const struct {
    const char* what;
    const Bytes& bytes;
    // Object, count and contents use up entries: 1 + 1 + 10 for the list, and 1 + 1 + 3 keys + 3
    // values for the dictionary.
    std::size_t entries;  // read in all
    // At 11 the list has 9 left for 10 entries, and at 4 the dictionary has 2 left for 3 keys, so
    // the count itself is refused.
    std::size_t refusedAt;  // the smallest limit that refuses the count
  } cases[] = {{"list", list, 12, 11}, {"dictionary", dict, 8, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto read = [&](std::size_t limit, std::size_t& entriesRead) {
      QM_TMemoryStream in(c.bytes.data(), 1, c.bytes.size(), nullptr);
      QM_TDataStream stream(in);
      stream.SetEntryLimit(limit);
      std::unique_ptr<QM_IPackable> value;
      std::string refusal;
      try {
        value = stream.UnpackNewObject();
      } catch (const QM_EException& exception) {
        refusal = exception.QM_Message().str();
      }
      entriesRead = stream.EntriesRead();
      return refusal;
    };
    std::size_t entriesRead = 0;
    EXPECT_EQ(read(c.entries, entriesRead), "");
    EXPECT_EQ(entriesRead, c.entries);
    EXPECT_EQ(read(c.refusedAt, entriesRead), "more than " + std::to_string(c.refusedAt) + " entries");
    EXPECT_EQ(entriesRead, 2u) << "the object and its count, nothing of its entries";
    EXPECT_EQ(Refusal(c.bytes), "");
  }
}
