#include "QMTypes/QMTypes.h"
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <sstream>

namespace {

std::vector<unsigned char> Pack(const QM_IPackable& value) {
  QM_TMemoryStream bytes;
  QM_TDataStream stream(bytes);
  stream << value;
  return bytes.Bytes();
}

// Reads one value of whatever class the bytes name, checking that every byte was used.
std::unique_ptr<QM_IPackable> UnpackAny(const std::vector<unsigned char>& bytes) {
  QM_TMemoryStream in(bytes.data(), 1, bytes.size(), nullptr);
  in.Seek(0);
  QM_TDataStream stream(in);
  std::unique_ptr<QM_IPackable> value = stream.UnpackNewObject();
  EXPECT_EQ(in.Remaining(), 0u);
  return value;
}

QM_TDict SampleDict() {
  QM_TDict inner;
  inner.Insert("Name", QM_TAny("Job 7"));
  inner.Insert("URL", QM_TAny(QM_TURL(QM_TString("file:///jobs/7"))));
  QM_TList list;
  list.Append(QM_TAny(1));
  list.Append(QM_TAny());
  list.Append(QM_TAny(inner));
  QM_TDict dict;
  dict.Insert("zeta", QM_TAny(true));
  dict.Insert("alpha", QM_TAny(list));
  dict.Insert("", QM_TAny("empty key"));
  return dict;
}

struct RoundTripCase {
  const char* what;
  std::function<QM_TAny()> make;
};

TEST(QMValues, EveryValueTypeSurvivesARoundTripThroughItsPackedForm) {
  const RoundTripCase cases[] = {
      {"empty text", [] { return QM_TAny(QM_TString("")); }},
      {"UTF-8 text", [] { return QM_TAny(QM_TString("Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC")); }},
      {"text with NUL", [] { return QM_TAny(QM_TString("a\0b", 3)); }},
      {"true", [] { return QM_TAny(true); }},
      {"false", [] { return QM_TAny(false); }},
      {"smallest integer", [] { return QM_TAny(std::numeric_limits<long long>::min()); }},
      {"largest integer", [] { return QM_TAny(std::numeric_limits<long long>::max()); }},
      {"unsigned short", [] { return QM_TAny(static_cast<unsigned short>(65535)); }},
      {"negative zero", [] { return QM_TAny(-0.0); }},
      {"NaN", [] { return QM_TAny(std::numeric_limits<double>::quiet_NaN()); }},
      {"tiny real", [] { return QM_TAny(std::numeric_limits<double>::denorm_min()); }},
      {"nested dictionary", [] { return QM_TAny(SampleDict()); }},
      {"empty dictionary", [] { return QM_TAny(QM_TDict()); }},
      {"list", [] { QM_TList l; l.AddAtHead(QM_TAny("b")); l.AddAtHead(QM_TAny("a")); return QM_TAny(l); }},
      {"array", [] { QM_TArray a; a.Add(QM_TAny(2.5)); a.Add(QM_TAny(QM_TArray())); return QM_TAny(a); }},
      {"tree with subtree",
       [] {
         QM_TTree leaf;
         leaf.Insert("Category", QM_TAny("Job"));
         leaf.Insert("Visibility", QM_TAny("0"));
         QM_TTree tree;
         tree.Insert("JOBNAME", QM_TAny(leaf));
         return QM_TAny(tree);
       }},
      {"URL", [] { return QM_TAny(QM_TURL(QM_TString("smb://server/share/a b"))); }},
      {"folder info", [] { return QM_TAny(QM_TFileInfo(QM_TURL(QM_TString("file:///a")), 0)); }},
      {"file info", [] { return QM_TAny(QM_TFileInfo(QM_TURL(QM_TString("file:///a/b.pdf")), 1, 1234567890123ULL)); }},
      {"user", [] { return QM_TAny(QM_TUserInfo(QM_TString("joe@prepress1"))); }},
      {"stack entry", [] { return QM_TAny(QM_TStackEntry(QM_TString("f"), QM_TString("f.cpp"), 12)); }},
      {"time", [] { return QM_TAny(QM_TTime(1700000000123456LL)); }},
      {"interval", [] { return QM_TAny(QM_TInterval(-5)); }},
      {"data block", [] { const char b[] = {0, 1, 2, char(255)}; return QM_TAny(QM_TDataBlock(b, 4)); }},
      {"empty data block", [] { return QM_TAny(QM_TDataBlock()); }},
      {"volume", [] { return QM_TAny(QM_TVolumeInfo(QM_TString("Jobs"))); }},
      {"queue", [] { QM_TQueue q; q.Enqueue(QM_TAny(1)); q.Enqueue(QM_TAny("x")); return QM_TAny(q); }},
      {"unknown", [] { return QM_TAny(QM_TUnknown()); }},
      {"package",
       [] {
         QM_TPackage p;
         p.PackInt(-3);
         p.PackString(std::string("x"));
         return QM_TAny(p);
       }},
      {"ticket", [] { AT_TTicket t; t.Properties().Insert("Name", QM_TAny("T")); return QM_TAny(t); }},
      {"exception",
       [] {
         QM_EException e(QM_TString("disk full"), "server.cpp", 42);
         e.AddStackEntry(QM_TString("Write"), QM_TString("file.cpp"), 7);
         e.QM_Data() = QM_TAny(7);
         return QM_TAny(e);
       }},
      {"any in a dictionary holding nothing", [] { QM_TDict d; d.Insert("k", QM_TAny()); return QM_TAny(d); }},
  };
  for (const RoundTripCase& c : cases) {
    SCOPED_TRACE(c.what);
    const QM_TAny original = c.make();
    std::unique_ptr<QM_IPackable> read = UnpackAny(Pack(*original.Value()));
    ASSERT_TRUE(read);
    EXPECT_STREQ(read->ClassName(), original.TypeName());
    EXPECT_TRUE(read->QM_IsIdent(*original.Value()));
  }
}

TEST(QMValues, AnEmptyAnySurvivesARoundTripAsAnEmptyAny) {
  const QM_TAny empty;
  QM_TAny read(QM_TString("not empty"));
  QM_TMemoryStream bytes;
  QM_TDataStream stream(bytes);
  stream << empty;
  bytes.Seek(0);
  stream >> read;
  EXPECT_TRUE(read.IsEmpty());
}

TEST(QMValues, TheEncodingOfATextIsItsClassNameThenItsTaggedBytes) {
  const std::vector<unsigned char> bytes = Pack(QM_TString("ab"));
  const std::vector<unsigned char> expected = {'o', 10,  'Q', 'M', '_', 'T', 'S', 't', 'r', 'i', 'n',
                                               'g', 's', 0,   0,   0,   2,   'a', 'b'};
  EXPECT_EQ(bytes, expected);
}

TEST(QMValues, DictionariesKeepInsertionOrderAndReplaceInPlace) {
  QM_TDict dict;
  dict.Insert("b", QM_TAny(1));
  dict.Insert("a", QM_TAny(2));
  dict.Insert("b", QM_TAny(3));
  ASSERT_EQ(dict.Entries(), 2u);
  QM_TConstIterator it(dict);
  ASSERT_TRUE(it.Next());
  EXPECT_EQ(it.Key().str(), "b");
  EXPECT_EQ(it.Value().AsInteger(), 3);
  ASSERT_TRUE(it.Next());
  EXPECT_EQ(it.Key().str(), "a");
  EXPECT_FALSE(it.Next());
  EXPECT_THROW(it.Key(), QM_EException);
  EXPECT_TRUE(dict.Remove("b"));
  EXPECT_EQ(dict.KeyAt(0).str(), "a");
  EXPECT_EQ(dict["a"].AsInteger(), 2);
}

TEST(QMValues, MissingKeysAndIndexesRaiseMiddlewareExceptions) {
  const QM_TDict dict;
  const QM_TTree tree;
  QM_TList list;
  const QM_TArray array;
  EXPECT_THROW(dict["missing"], QM_EException);
  EXPECT_THROW(tree["missing"], QM_EException);
  EXPECT_THROW(list.Head(), QM_EException);
  EXPECT_THROW(list.RemAtHead(), QM_EException);
  EXPECT_THROW(array[0], QM_EException);
  EXPECT_THROW(array[-1], QM_EException);
  QM_TConstIterator unbound;
  EXPECT_THROW(unbound.Value(), QM_EException);
}

TEST(QMValues, AnIteratorWalksATreeAndCanChangeItsValues) {
  QM_TTree tree;
  tree.Insert("one", QM_TAny("1"));
  tree.Insert("two", QM_TAny("2"));
  QM_TIterator it(tree);
  std::string keys;
  while (it.Next()) {
    keys += it.Key().str();
    it.Value() = QM_TAny("x");
  }
  EXPECT_EQ(keys, "onetwo");
  EXPECT_EQ(tree["two"].AsString().str(), "x");
  EXPECT_THROW(tree.Subtree("one"), QM_EException);
}

TEST(QMValues, AnyConvertsOnlyWhatItHolds) {
  EXPECT_EQ(static_cast<unsigned short>(QM_TAny(static_cast<unsigned short>(8088))), 8088);
  EXPECT_THROW((void)static_cast<unsigned short>(QM_TAny(70000)), QM_EException);
  EXPECT_THROW((void)static_cast<unsigned short>(QM_TAny("8088")), QM_EException);
  EXPECT_THROW(QM_TAny(1).AsString(), QM_EException);
  EXPECT_THROW(QM_TAny().AsBool(), QM_EException);
  EXPECT_THROW((void)QM_TAny(std::numeric_limits<unsigned long long>::max()), QM_EException);

  const QM_TAny any(SampleDict());
  const QM_TDict& dict = QM_DYNAMIC_CAST(QM_TDict, any);
  EXPECT_EQ(dict.Entries(), 3u);
  EXPECT_EQ(&QM_DYNAMIC_CAST(QM_TAny, any), &any);
  EXPECT_THROW((void)QM_DYNAMIC_CAST(QM_TURL, any), QM_EException);
  EXPECT_THROW((void)QM_DYNAMIC_CAST(QM_TString, QM_TAny()), QM_EException);
}

TEST(QMValues, CopiesOfAnAnyAreDeep) {
  QM_TAny original(SampleDict());
  QM_TAny copy = original;
  QM_DYNAMIC_CAST(QM_TDict, copy).Insert("new", QM_TAny(1));
  EXPECT_EQ(QM_DYNAMIC_CAST(QM_TDict, original).Entries(), 3u);
  EXPECT_FALSE(copy == original);
}

TEST(QMValues, WideTextReplacesInvalidUTF8) {
  EXPECT_EQ(std::wstring(QM_TString("a\xC3\xA9\xF0\x9F\x98\x80").wc_str()), std::wstring(L"a\u00E9\U0001F600"));
  EXPECT_EQ(std::wstring(QM_TString("a\xC3(\xFF").wc_str()), std::wstring(L"a\uFFFD(\uFFFD"));
  EXPECT_EQ(std::wstring(QM_TString("\xE0\x80\xAF").wc_str()), std::wstring(L"\uFFFD"));
}

TEST(QMValues, TextsTakeAGivenLengthOrTheWholeText) {
  EXPECT_EQ(QM_TString("abcdef", 3).str(), "abc");
  EXPECT_EQ(QM_TString("abcdef").str(), "abcdef");
  EXPECT_EQ(QM_TString(nullptr).str(), "");
  QM_TString text("a");
  text += QM_TString("b");
  text += "c";
  EXPECT_EQ(text, "abc");
}

TEST(QMValues, AMemoryStreamRefusesASeekBeyondItsEnd) {
  const char bytes[] = "abc";
  QM_TMemoryStream stream(bytes, 1, 3, nullptr);
  stream.Seek(3);
  EXPECT_THROW(stream.Seek(4), QM_EException);
}

TEST(QMValues, APackageReadsBackWhatWasPackedInOrder) {
  QM_TPackage package;
  package.PackBool(true);
  package.PackObject(QM_TString("x"));
  package.Rewind();
  EXPECT_TRUE(package.UnpackBool());
  QM_TString text;
  package.UnpackObject(text);
  EXPECT_EQ(text, "x");
  EXPECT_THROW(package.UnpackBool(), QM_EException);
}

} // namespace
