/*
 * Checks how clipboard and drag data passes between the toolkit's data objects and Qt's QMimeData.
 * The first three tests drive one convertor each: text changes encoding, file lists are filtered
 * and rejoined, and custom types pass through byte for byte. The last test goes through the shared
 * convertor manager instead, writing a data object into a QMimeData and reading a new object back.
 * Custom types have to be registered before they are converted.
 */
#include "QtTestSupport.h"
#include "VelUI/Core/VelUIDataObject.h"
#include "VelUI/Core/VelUIMimeData.h"
#include "VelUI/Qt/VelUIMimeConvertorQt.h"
#include <QMimeData>
#include <QUrl>

namespace VelUI::QtTests {
namespace {

// A data object whose formats a test sets as bytes.
class MapSource : public VelUIDataObject {
public:
  // A new data item is made for the bytes and handed to the base class; no pointer to it is kept
  // here.
  void Set(const std::string& type, const MimeBytes& bytes) { AddMimeData(new VelUIPersistentMimeData(bytes, type)); }
  MimeBytes Get(const std::string& type) const
  {
    // A type that was not set gives empty bytes, so a comparison with Get cannot tell a missing
    // format from an empty one.
    const VelUIMimeData* mime = GetMimeData(type);
    return mime ? mime->GetData() : MimeBytes();
  }
};

MimeBytes Utf16Bytes(const std::u16string& text)
{
  // The code units are copied in the machine's own byte order, two bytes per unit and without a
  // terminating zero.
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  return MimeBytes(bytes, bytes + text.size() * 2);
}

MimeBytes Bytes(const std::string& text) { return MimeBytes(text.begin(), text.end()); }

TEST(MimeConvertorQt, TextTravelsAsUtf8PlainTextBothWays)
{
  VelUIStringMimeConvertorQt convertor;
  EXPECT_EQ(convertor.FlavorsForMime(kMimeTypeUnicodeText), QStringList{"text/plain"});
  EXPECT_TRUE(convertor.FlavorsForMime("text/plain").isEmpty()) << "the type without its character set";
  EXPECT_EQ(convertor.MimeForFlavor("text/plain;charset=utf-8"), kMimeTypeUnicodeText);
  EXPECT_EQ(convertor.MimeForFlavor("text/html"), "");

  // Holds two-byte UTF-8 letters and a character outside the 16-bit range, which needs a surrogate
  // pair. The text is 12 code units, so 24 bytes as UTF-16, and 16 bytes as UTF-8; a conversion
  // unit by unit would break the pair.
  const std::u16string text = u"Gr\u00FC\u00DFe \U0001F600 Ink";
  MapSource source;
  source.Set(kMimeTypeUnicodeText, Utf16Bytes(text));
  ASSERT_TRUE(convertor.CanConvertFromMime("text/plain", source));
  MimeBytes utf8;
  convertor.ConvertFromMime("text/plain", source, utf8);
  EXPECT_EQ(QString::fromUtf8(reinterpret_cast<const char*>(utf8.data()), static_cast<qsizetype>(utf8.size())),
            QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())));
  MimeBytes back;
  convertor.ConvertToMime(kMimeTypeUnicodeText, utf8, "text/plain", back);
  EXPECT_EQ(back, Utf16Bytes(text));
  // Another type leaves the output alone.
  MimeBytes untouched = Bytes("keep");
  convertor.ConvertToMime("text/html", utf8, "text/plain", untouched);
  EXPECT_EQ(untouched, Bytes("keep"));
}

TEST(MimeConvertorQt, FileListsAreCheckedOnTheWayOutAndJoinedOnTheWayIn)
{
  VelUIFileSpecMimeConvertorQt convertor;
  EXPECT_EQ(convertor.MimeForFlavor("text/uri-list"), kMimeTypeUriList);
  MapSource source;
  // Both lines are valid URLs, so the list goes out as it was set, final line feed included.
  source.Set(kMimeTypeUriList, Bytes("file:///tmp/a.pal\nfile:///tmp/b.pal\n"));
  MimeBytes out;
  convertor.ConvertFromMime("text/uri-list", source, out);
  EXPECT_EQ(out, source.Get(kMimeTypeUriList));
  // This list has to take the place of the first one; if a.pal were still found, it would
  // overwrite "before" below.
  source.Set(kMimeTypeUriList, Bytes("\n\n"));
  MimeBytes none = Bytes("before");
  convertor.ConvertFromMime("text/uri-list", source, none);
  EXPECT_EQ(none, Bytes("before")) << "no valid URL writes nothing";

  // The list of another program: CRLF lines and a comment.
  MimeBytes list;
  convertor.ConvertToMime(kMimeTypeUriList, Bytes("# dropped\r\nfile:///tmp/a.pal\r\nfile:///tmp/b%20c.pal\r\n"),
                          "text/uri-list", list);
  const std::string text(list.begin(), list.end());
  // Two URLs are left, joined by a single line feed: the comment line is dropped and no separator
  // follows the last entry.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
  EXPECT_EQ(text.back(), 'l') << "no final line feed";
  EXPECT_NE(text.find("a.pal"), std::string::npos);
  EXPECT_EQ(text.find('#'), std::string::npos);
}

TEST(MimeConvertorQt, CustomTypesAreRegisteredOnceAndTravelUnchanged)
{
  VelUICustomMimeConvertorQt convertor;
  convertor.RegisterMimeType("application/vnd.vexo.workflowstep");
  convertor.RegisterMimeType("application/vnd.vexo.workflowstep");
  EXPECT_EQ(convertor.FlavorsForMime("application/vnd.vexo.workflowstep"),
            QStringList{"application/vnd.vexo.workflowstep"});
  // The name is put together at run time, so the lookup must go by its characters and not by the
  // address of a literal.
  EXPECT_EQ(convertor.MimeForFlavor(QString("application/vnd.vexo.") + "workflowstep"),
            "application/vnd.vexo.workflowstep");
  EXPECT_TRUE(convertor.FlavorsForMime("application/vnd.vexo.other").isEmpty());
  // Types registered with the toolkit are carried too.
  RegisterMimeType("application/vnd.vexo.processor.activity");
  EXPECT_TRUE(convertor.IsRegistered("application/vnd.vexo.processor.activity"));
  MimeBytes out;
  // Bytes builds a std::string from the literal, which ends at the first zero byte, so test data
  // written this way must not hold one.
  convertor.ConvertToMime("application/vnd.vexo.processor.activity", Bytes("\x01\x02"),
                          "application/vnd.vexo.processor.activity", out);
  EXPECT_EQ(out, Bytes("\x01\x02"));
}

TEST(MimeConvertorQt, DataObjectsRoundTripThroughQtsMimeData)
{
  EnsureQApplication();
  VelUIMimeConvertorManagerQt& manager = VelUIMimeConvertorManagerQt::Instance();
  manager.InstallStandardConvertors();
  // Installing again must not add to the shared manager: the count stays at three.
  manager.InstallStandardConvertors();
  ASSERT_EQ(manager.GetConvertors().size(), 3u);
  ASSERT_NE(manager.GetCustomConvertor(), nullptr);
  manager.GetCustomConvertor()->RegisterMimeType("application/vnd.vexo.workflowstep");

  MapSource source;
  source.Set(kMimeTypeUnicodeText, Utf16Bytes(u"Step 1"));
  source.Set(kMimeTypeUriList, Bytes("file:///tmp/a.pal\n"));
  source.Set("application/vnd.vexo.workflowstep", Bytes("<step/>"));
  QMimeData qt;
  WriteMimeData(source, qt);
  EXPECT_EQ(qt.text(), "Step 1");
  ASSERT_EQ(qt.urls().size(), 1);
  EXPECT_EQ(qt.urls()[0].toLocalFile(), "/tmp/a.pal");
  EXPECT_EQ(qt.data("application/vnd.vexo.workflowstep"), QByteArray("<step/>"));

  const std::unique_ptr<VelUIDataObject> read = ReadMimeData(qt);
  ASSERT_EQ(read->GetNumberOfFormats(), 3u);
  EXPECT_EQ(read->GetMimeData(kMimeTypeUnicodeText)->GetData(), Utf16Bytes(u"Step 1"));
  EXPECT_EQ(read->GetMimeData("application/vnd.vexo.workflowstep")->GetData(), Bytes("<step/>"));
  // The list was set with a final line feed and comes back without it, because reading joins the
  // URLs anew. A round trip keeps the URLs but not the exact bytes.
  EXPECT_EQ(read->GetMimeData(kMimeTypeUriList)->GetData(), Bytes("file:///tmp/a.pal"));
}

} // namespace
} // namespace VelUI::QtTests
