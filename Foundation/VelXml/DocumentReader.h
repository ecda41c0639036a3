#pragma once
// Parses XML text into a document.
//
// The parser never loads anything but the text it is given: an external document type is not
// read, and a reference to an external entity is a fatal error unless the caller takes such
// entities as nothing and tells what is not read (nameUnreadEntities). Entity expansion is bounded, so a document built to expand without end fails quickly. Any
// fatal error gives no document. White space between elements is not kept as character data;
// attributes that the document type only defaults are not added to the elements unless the
// caller says which document type it writes (setWrittenDocumentType).
#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Xml {

class Document;
class Dtd;
class InStream;

class DocumentReader {
public:
  // How far the parser lets a document go before it gives up on it.
  static constexpr unsigned kEntityExpansionLimit = 1000;
  static constexpr unsigned long kMaxEntityText = 16ul << 20; // characters one document may expand to
  static constexpr unsigned kMaxDepth = 1024;                 // nesting of elements
  // From this size on, a text whose document type allows it has its body scanned apart, by a
  // quicker scanner; below it, starting a second scan costs more than it saves.
  static constexpr std::size_t kScanBodyApartFrom = 64 * 1024;
  // That scanner compares each attribute of a start tag with every earlier one: a text where a
  // tag may hold more attributes than this keeps its body with the first scanner, which finds
  // duplicates by a hash. Near this count the comparisons cost what the quicker scanner saves.
  static constexpr std::size_t kMostAttributesApart = 16;
  // The scanner takes the text in slices of at most this many bytes; between two, a parse looks
  // at its stop flag, wherever the slice ends (inside a start tag, a text or a comment).
  static constexpr std::size_t kSliceBytes = 32 * 1024;

  DocumentReader();
  ~DocumentReader();
  DocumentReader(const DocumentReader&) = delete;
  DocumentReader& operator=(const DocumentReader&) = delete;

  // True when the text is a well-formed document; the document is then kept by the reader
  // until it is released or the next parse. Problems are reported to the message handler.
  bool parse(const InStream& stream);

  // The document type the caller writes the document back with. From then on an attribute that
  // the text's document type defaults is added to its elements, as every reader of the text sees
  // it, unless `written` declares that attribute alike (its writer gives the same default).
  void setWrittenDocumentType(const Dtd& written);

  // The written document type as the reader compares with it, made once for a caller that reads
  // many texts with one document type; it must outlive each parse it is given to.
  class WrittenType {
  public:
    explicit WrittenType(const Dtd& written);
    explicit WrittenType(std::shared_ptr<const Dtd> written);

  private:
    friend class DocumentReader;
    // Each declaration text by "element attribute", the first of each.
    std::unordered_map<std::string, std::string> mAttributes;
    // A text whose document type is this one as written reads it as this, shared: its
    // declarations are neither handed on nor compared.
    std::shared_ptr<const Dtd> mDtd;
    std::string mDoctype; // as written, from "<!DOCTYPE" to its '>'
    bool mDeclaresMore = false; // an attribute of another type than CDATA (TreeBuilder)
    bool mSkipIsExact = false;  // the quicker scanner skips it exactly in a text that holds it
  };
  void setWrittenDocumentType(const WrittenType& written);

  // From then on an external entity (general or parameter) reads as nothing instead of refusing
  // the text, and what the parse could not read is named: for a caller that tells the user.
  void nameUnreadEntities() { mNamesUnread = true; }
  // With nameUnreadEntities, what the last parse could not read, each once in the order met: a
  // reference to an external entity or to one that no declaration read names ("&job;"; "%p;" for
  // a parameter entity). Each read as nothing.
  const std::vector<std::string>& getUnreadEntities() const { return mUnreadEntities; }
  // The document type's external part, which is never read: its system identifier (else its
  // public one); empty when it has none.
  const std::string& getExternalSubset() const { return mExternalSubset; }

  // Which of the bounds above refused the last text; kNone when none did.
  enum class Bound { kNone, kDepth, kEntityText, kEntityExpansions };
  Bound getBoundExceeded() const { return mBound; }

  // The document of the last successful parse, still owned by the reader; null when none.
  Document* getDocument() const { return mDocument.get(); }
  // Hands the document over; null when none.
  std::unique_ptr<Document> releaseDocument();

  // While one lives, a parse on its thread gives up, with no document, at the next element or
  // the next slice of its text once `stop` holds: a long parse that is no longer wanted ends at
  // once, even inside one huge tag or text.
  class StopWhen {
  public:
    explicit StopWhen(const std::atomic<bool>& stop);
    ~StopWhen();
    StopWhen(const StopWhen&) = delete;
    StopWhen& operator=(const StopWhen&) = delete;

  private:
    const std::atomic<bool>* mBefore;
  };

private:
  std::unique_ptr<Document> mDocument;
  std::unique_ptr<WrittenType> mOwnedWritten;
  const WrittenType* mWritten = nullptr; // null: defaulted attributes are not added
  bool mNamesUnread = false;
  std::vector<std::string> mUnreadEntities;
  std::string mExternalSubset;
  Bound mBound = Bound::kNone;
};

} // namespace Xml
