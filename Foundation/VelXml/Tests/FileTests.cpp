/*
 * Checks that documents survive the way to a file and back, and that a failed write leaves the old
 * file as it was. A document is written through an output stream that passes its text on in blocks
 * and replaces the destination only when Close succeeds; a reader then parses the file into a new
 * tree for comparison. Failures come from unusable paths, from permissions, from injected write
 * faults and from element names that cannot be written. The last tests use a document of more than
 * a million bytes to show that text leaves memory while writing is still going on.
 */
#include "XmlTestSupport.h"

#include "VelXml/CharData.h"
#include "VelXml/Document.h"
#include "VelXml/DocumentReader.h"
#include "VelXml/Dtd.h"
#include "VelXml/Element.h"
#include "VelXml/FileSpecInStream.h"
#include "VelXml/FileSpecOutStream.h"
#include "VelXml/OutStream.h"

#include "VelSys/FileSpec.h"
#include "VelSys/FileTesting.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Binary mode keeps every byte as stored, line ends included. A file that cannot be opened reads
// as an empty string.
std::string Contents(const std::string& path)
{
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// The result of parsing shows only in the returned pointer, which is null when no document came
// out, so callers check it before use.
std::unique_ptr<Xml::Document> Read(const std::string& path)
{
  Xml::DocumentReader reader;
  reader.parse(Xml::FileSpecInStream(VelSys::FileSpec::FromPath(path)));
  return reader.releaseDocument();
}

// Success is known only from Close: the document may be refused while it is written, and the
// destination is not replaced before that.
bool Write(const Xml::Document& document, const std::string& path)
{
  Xml::FileSpecOutStream stream(VelSys::FileSpec::FromPath(path));
  if (!stream.IsOpen())
    return false;
  document.toStream(stream);
  return stream.Close();
}

// An action list of three steps with the text the editor and the activities put into it.
std::unique_ptr<Xml::Document> ActionList()
{
  auto root = std::make_unique<Xml::Element>("pws.activities");
  root->setAttribute("Version", "1.0");
  const char* keys[] = {"OPEN", "SEPA", "SAVE"};
  for (const char* key : keys) {
    Xml::Element* step = root->addElement("pws.activity");
    step->setAttribute("Version", "2.0");
    step->setAttribute("Name", std::string("Step ") + key);
    step->setAttribute("Key", key);
    step->setAttribute("UniqueID", "0b7c3a52-5d1e-4c1f-9d3e-2f1a6b7c8d9e");
    // An attribute needs more than its markup characters escaped: a parser turns a raw tab in an
    // attribute value into a space, so the tab has to be written as a character reference to come
    // back.
    step->setAttribute("Label", "Étiquette «日本» & <Ω> \"q\"\ttab");
    Xml::Element* preference = step->addElement("Preference");
    preference->setAttribute("Key", "Name");
    preference->setAttribute("Type", "Text");
    preference->setAttribute("Public", "True");
    preference->setCharData("Cyan & Magenta <50%> — ü 🎨");
    Xml::Element* list = step->addElement("Preference");
    list->setAttribute("Key", "List");
    list->setAttribute("Type", "List");
    list->addElement("Value")->setCharData("  spaced  ");
    // A parser reads a raw carriage return and line feed as one line feed, so the \r survives only
    // when it is written as a character reference.
    list->addElement("ValueDescription")->setCharData("line1\nline2\r\n");
    Xml::Element* conditional = step->addElement("Conditional");
    conditional->setAttribute("Parameter", "Mode");
    conditional->setAttribute("Value", "1");
  }
  return std::make_unique<Xml::Document>(std::move(root), XmlTest::ActionListDtd());
}

TEST(XmlFile, RoundTripKeepsTheTreeAndTheDocumentType)
{
  XmlTest::TemporaryFolder folder;
  const std::string path = folder.file("list.pal");
  auto written = ActionList();
  ASSERT_TRUE(Write(*written, path));

  auto read = Read(path);
  ASSERT_NE(read, nullptr);
  EXPECT_TRUE(read->getRoot()->equals(*written->getRoot()));
  ASSERT_NE(read->getDtd(), nullptr);
  EXPECT_TRUE(read->getDtd()->equals(*written->getDtd()));

  // Writing what was read gives the same bytes: the round trip is stable.
  const std::string again = folder.file("again.pal");
  ASSERT_TRUE(Write(*read, again));
  EXPECT_EQ(Contents(again), Contents(path));
}

TEST(XmlFile, NonAsciiTextSurvivesInUtf8)
{
  XmlTest::TemporaryFolder folder;
  const std::string path = folder.file("names.xml");
  // The characters take from one to four bytes in UTF-8, and 𝄞 lies outside the range a single
  // UTF-16 unit can hold.
  const std::string name = "Ünïcödé ∑ 日本語 𝄞 \xC2\x85 \xE2\x80\xA8";
  auto root = std::make_unique<Xml::Element>("Colorlist");
  root->addElement("Name")->setCharData(name);
  root->setAttribute("Title", name);
  ASSERT_TRUE(Write(Xml::Document(std::move(root)), path));
  // Looks at the raw bytes, because the parsed text would be the same if the characters had been
  // written as character references.
  EXPECT_NE(Contents(path).find("日本語"), std::string::npos);

  auto read = Read(path);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->getRoot()->getElement("Name")->getCharData(), name);
  EXPECT_EQ(read->getRoot()->getAttributeValue("Title")->toString(), name);
}

TEST(XmlFile, ControlCharactersSurviveARoundTrip)
{
  XmlTest::TemporaryFolder folder;
  const std::string path = folder.file("controls.xml");
  // XML 1.0 does not allow characters such as \x01 even as references, so the writer needs a form
  // for them that the reader accepts. The z is no hex digit and therefore ends the escape before
  // it.
  const std::string text = "a\x01z\x1F \x7F \xC2\x85 \xC2\x9F end";
  auto root = std::make_unique<Xml::Element>("r");
  root->setAttribute("v", text);
  root->setCharData(text);
  ASSERT_TRUE(Write(Xml::Document(std::move(root)), path));

  auto read = Read(path);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->getRoot()->getCharData(), text);
  EXPECT_EQ(read->getRoot()->getAttributeValue("v")->toString(), text);
}

TEST(XmlFile, MissingEmptyAndUnreadableFilesGiveNoDocument)
{
  XmlTest::TemporaryFolder folder;
  const std::string empty = folder.file("empty.xml");
  std::ofstream(empty).close();
  const std::string truncated = folder.file("truncated.pal");
  // The text stops inside an attribute value. The temporary stream closes at the end of the
  // statement, so the file is complete on disk before it is read.
  std::ofstream(truncated) << "<?xml version=\"1.0\"?>\n<pws.activities Version=\"1.0\">\n  <pws.activity Key=\"OP";

  const std::string missing = folder.file("missing.xml");
  EXPECT_FALSE(Xml::FileSpecInStream(VelSys::FileSpec::FromPath(missing)).IsOpen());
  // A stream without a file reports its end at once, so a loop that reads up to the end stops
  // without a check of its own.
  EXPECT_TRUE(Xml::FileSpecInStream(VelSys::FileSpec::FromPath(missing)).IsAtEnd());
  EXPECT_TRUE(Xml::FileSpecInStream(VelSys::FileSpec::FromPath(empty)).IsAtEnd());
  // The system lets a folder be opened for reading like a file, so the stream has to turn it down
  // itself.
  EXPECT_FALSE(Xml::FileSpecInStream(VelSys::FileSpec::FromPath(folder.path().string())).IsOpen());
  // /dev/zero never comes to an end, so a reader that first collects the whole input would not
  // return.
  for (const std::string& path : {missing, empty, truncated, folder.path().string(), std::string("/dev/zero")})
    EXPECT_EQ(Read(path), nullptr) << path;
  EXPECT_EQ(Read(std::string()), nullptr);
}

TEST(XmlFile, StreamThatCannotWriteDoesNotOpen)
{
  XmlTest::TemporaryFolder folder;
  const std::string plainFile = folder.file("plain");
  std::ofstream(plainFile) << "x";
  const std::string paths[] = {
      folder.file("missing/list.pal"), // the folder is missing
      plainFile + "/list.pal",         // the "folder" is a file
      folder.path().string(),          // the file is a folder
      std::string(),
  };
  // Close on a stream that never opened has to fail too and leave an error text, so a caller who
  // checks only Close still learns of it.
  for (const std::string& path : paths) {
    Xml::FileSpecOutStream stream(VelSys::FileSpec::FromPath(path));
    EXPECT_FALSE(stream.IsOpen()) << path;
    EXPECT_FALSE(stream.Close()) << path;
    EXPECT_FALSE(stream.GetError().empty()) << path;
  }
  // The refused path must not have created the folder it lacked.
  EXPECT_FALSE(std::filesystem::exists(folder.file("missing")));
}

TEST(XmlFile, ReadOnlyDestinationsAreRefused)
{
  if (geteuid() == 0)
    GTEST_SKIP() << "permissions do not bind the super-user";
  XmlTest::TemporaryFolder folder;
  const std::string path = folder.file("list.pal");
  std::ofstream(path) << "old";
  // Replacing a file by renaming needs rights on the folder only, so the read-only mode of the
  // file itself takes a check of its own.
  chmod(path.c_str(), 0444);
  EXPECT_FALSE(Xml::FileSpecOutStream(VelSys::FileSpec::FromPath(path)).IsOpen());
  chmod(path.c_str(), 0644);
  // The file is writable again by now, so the refusal below has one cause: a new file cannot be
  // created in this folder.
  chmod(folder.path().c_str(), 0555);
  EXPECT_FALSE(Xml::FileSpecOutStream(VelSys::FileSpec::FromPath(folder.file("new.pal"))).IsOpen());
  EXPECT_EQ(Contents(path), "old");
}

TEST(XmlFile, FailedWriteIsReportedAndKeepsTheOldFile)
{
  XmlTest::TemporaryFolder folder;
  const std::string path = folder.file("list.pal");
  std::ofstream(path) << "old content";
  auto document = ActionList();

  for (auto fault : {VelSys::Testing::FileWriteFault::NoSpace, VelSys::Testing::FileWriteFault::ShortWrite,
                     VelSys::Testing::FileWriteFault::FsyncFails, VelSys::Testing::FileWriteFault::RenameFails}) {
    // Declared before the stream, so the fault is still in force when the stream is destroyed at
    // the end of each round.
    VelSys::Testing::ScopedFileWriteFault injected(fault);
    Xml::FileSpecOutStream stream(VelSys::FileSpec::FromPath(path));
    ASSERT_TRUE(stream.IsOpen());
    document->toStream(stream);
    // This document is small enough to wait in memory, so nothing has failed yet and the fault
    // shows only in Close.
    EXPECT_TRUE(stream.IsOk());
    EXPECT_FALSE(stream.Close());
    EXPECT_FALSE(stream.IsOk());
    EXPECT_FALSE(stream.GetError().empty());
    EXPECT_EQ(Contents(path), "old content");
  }
  // The one entry allowed is list.pal itself; {} stands for the end iterator.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1) << "temporary files left";
}

TEST(XmlFile, FolderRemovedBeforeClosingIsReported)
{
  XmlTest::TemporaryFolder folder;
  std::filesystem::create_directory(folder.path() / "sub");
  const std::string path = folder.file("sub/list.pal");
  Xml::FileSpecOutStream stream(VelSys::FileSpec::FromPath(path));
  ASSERT_TRUE(stream.IsOpen());
  ActionList()->toStream(stream);
  // remove deletes a folder only when it is empty, so the line also shows that the open stream has
  // put no file there before Close.
  std::filesystem::remove(folder.path() / "sub");
  EXPECT_FALSE(stream.Close());
}

TEST(XmlFile, DocumentThatCannotBeWrittenLeavesTheOldFile)
{
  XmlTest::TemporaryFolder folder;
  const std::string path = folder.file("list.pal");
  std::ofstream(path) << "old content";
  auto document = ActionList();
  // The tree takes the name, but spaces are not allowed in an XML name, so the refusal comes when
  // the document is written.
  document->getRoot()->addElement("not a name");
  EXPECT_FALSE(Write(*document, path));
  EXPECT_EQ(Contents(path), "old content");
}

TEST(XmlFile, ClosingOnDestructionWritesTheFile)
{
  XmlTest::TemporaryFolder folder;
  const std::string path = folder.file("list.pal");
  {
    Xml::FileSpecOutStream stream(VelSys::FileSpec::FromPath(path));
    // Close is not called here. The block ends before the file is read because the destructor has
    // to finish the write first.
    ActionList()->toStream(stream);
  }
  auto read = Read(path);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->getRoot()->getElementCount("pws.activity"), 3u);
}

} // namespace

namespace {

// A document of many elements: its text is several times the blocks a file stream passes on.
std::unique_ptr<Xml::Document> LargeList(int steps)
{
  auto root = std::make_unique<Xml::Element>("pws.activities");
  for (int i = 0; i < steps; ++i) {
    Xml::Element& step = *root->addElement("pws.activity");
    step.setAttribute("Key", "OPEN");
    step.setAttribute("Label", "Step " + std::to_string(i));
    step.addElement("Preference")->setAttribute("Key", "Nr" + std::to_string(i % 7));
  }
  return std::make_unique<Xml::Document>(std::move(root));
}

// Gives the same text without a file, as the reference for what the files and pieces below must
// contain.
std::string Text(const Xml::Document& document)
{
  Xml::StringOutStream text;
  document.toStream(text);
  return text.GetString();
}

} // namespace

// A large document goes to the file block by block; the file holds exactly the text, and a failure
// anywhere (in a block on its way, or a name that cannot be written near the end) keeps the old file.
TEST(XmlFile, LargeDocumentIsWrittenWholeOrNotAtAll)
{
  XmlTest::TemporaryFolder folder;
  const std::string path = folder.file("list.pal");
  auto document = LargeList(20000);
  const std::string text = Text(*document);
  // Guards the premise of the test: with a short text the stream could keep everything until
  // Close, and the checks on blocks would prove nothing.
  ASSERT_GT(text.size(), 1000000u);
  {
    Xml::FileSpecOutStream stream(VelSys::FileSpec::FromPath(path));
    document->toStream(stream);
    // Has to be asked before Close, while GetBytes still shows what waits in memory. Less than
    // half of the text means that the rest has already been passed on.
    EXPECT_LT(stream.GetBytes().size(), text.size() / 2) << "the whole text held in memory";
    ASSERT_TRUE(stream.Close());
  }
  EXPECT_EQ(Contents(path), text);

  std::ofstream(path) << "old content";
  // These two faults strike while data is being written. With this much text that happens inside
  // toStream, so IsOk is false before Close, unlike with the small document.
  for (auto fault : {VelSys::Testing::FileWriteFault::NoSpace, VelSys::Testing::FileWriteFault::ShortWrite}) {
    VelSys::Testing::ScopedFileWriteFault injected(fault);
    Xml::FileSpecOutStream stream(VelSys::FileSpec::FromPath(path));
    document->toStream(stream);
    EXPECT_FALSE(stream.IsOk()) << "a block that failed on its way";
    EXPECT_FALSE(stream.Close());
    EXPECT_FALSE(stream.GetError().empty());
    EXPECT_EQ(Contents(path), "old content");
  }
  // The bad name belongs to the last child, so many blocks have gone out by the time the writer
  // meets it, and the old file must still be intact.
  document->getRoot()->addElement("not a name");
  EXPECT_FALSE(Write(*document, path));
  EXPECT_EQ(Contents(path), "old content");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1) << "temporary files left";
}

namespace {

// Keeps the text and the largest piece the writer handed over at once.
class PieceStream : public Xml::OutStream {
public:
  // The smallest threshold above zero, so the sizes measured reflect what the writer hands over
  // and not bytes gathered by the stream.
  PieceStream() { mDrainSize = 1; }
  std::string text;
  std::size_t largest = 0;

protected:
  // The size is noted before mBytes is emptied, and emptying it keeps the same bytes from being
  // added to text a second time.
  void Drain() override
  {
    largest = std::max(largest, mBytes.size());
    text += mBytes;
    mBytes.clear();
  }
};

} // namespace

TEST(XmlFile, DocumentWriterHandsItsTextOverInBlocks)
{
  auto document = LargeList(20000);
  const std::string whole = Text(*document);
  // Both ways of writing must give the same text: the document as it stands, and its root with a
  // separate list of children.
  for (bool borrowed : {false, true}) {
    PieceStream stream;
    if (borrowed) {
      std::vector<Xml::BorrowedElement> children;
      // Each entry points at a child instead of cloning it, so the document has to stay alive and
      // unchanged until writeDocument returns.
      for (const Xml::Element& child : document->getRoot()->childElements())
        children.push_back({&child, {child.getAttributes().begin(), child.getAttributes().end()}});
      Xml::writeDocument(stream, *document->getRoot(), children, nullptr);
    } else {
      document->toStream(stream);
    }
    // A piece lost, repeated or out of order would make the joined text differ.
    EXPECT_EQ(stream.text, whole);
    // The limit is 262144 bytes. A text of more than a million bytes therefore has to arrive in at
    // least four pieces.
    EXPECT_LT(stream.largest, 256u * 1024) << borrowed;
  }
}
