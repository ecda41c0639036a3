#include "VelXml/DocumentReader.h"

#include "VelXml/CharData.h"
#include "VelXml/Comment.h"
#include "VelXml/Document.h"
#include "VelXml/Dtd.h"
#include "VelXml/Element.h"
#include "VelXml/InStream.h"
#include "VelXml/MemoryPoison.h"
#include "VelXml/Message.h"
#include "VelXml/NodeMemory.h"
#include "VelXml/ProcessingInstruction.h"
#include "VelXml/ReaderTesting.h"
#include "VelXml/Utf8FromUtf16.h"
#include "VelXml/XmlText.h"

#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/framework/MemoryManager.hpp>
#include <xercesc/framework/XMLAttr.hpp>
#include <xercesc/framework/XMLDocumentHandler.hpp>
#include <xercesc/framework/XMLElementDecl.hpp>
#include <xercesc/framework/XMLEntityDecl.hpp>
#include <xercesc/framework/XMLErrorCodes.hpp>
#include <xercesc/framework/XMLValidator.hpp>
#include <xercesc/framework/XMLValidityCodes.hpp>
#include <xercesc/internal/XMLScanner.hpp>
#include <xercesc/parsers/SAX2XMLReaderImpl.hpp>
#include <xercesc/sax/ErrorHandler.hpp>
#include <xercesc/sax/InputSource.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/sax2/DeclHandler.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/sax2/LexicalHandler.hpp>
#include <xercesc/util/BinInputStream.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLString.hpp>
#include <xercesc/util/XMLEntityResolver.hpp>
#include <xercesc/util/XMLResourceIdentifier.hpp>
#include <xercesc/util/XMLUni.hpp>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <mutex>
#include <new>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Xml {

// The reader fills nodes directly, writing each text in its place once: the scanner has already
// refused duplicate attributes.
class Detail::TreeAccess {
public:
  // `shared` is the name's shared text when it has one.
  static std::unique_ptr<Element> makeElement(const std::string* shared, const std::string& name)
  {
    return std::unique_ptr<Element>(new Element(InPlace(), shared, name));
  }
  static std::unique_ptr<CharData> makeCharData(std::string_view text)
  {
    return std::unique_ptr<CharData>(new CharData(InPlace(), text));
  }
  // An empty comment, and its text to fill.
  static std::pair<std::unique_ptr<Comment>, std::string*> makeComment()
  {
    std::unique_ptr<Comment> comment(new Comment(InPlace()));
    std::string* text = &comment->mText;
    return {std::move(comment), text};
  }
  static void reserveAttributes(Element& element, std::size_t count) { element.mAttributes.reserve(count); }
  // The new attribute's name and value, both empty, made in their place.
  static std::pair<std::string&, std::string&> appendAttribute(Element& element)
  {
    Attribute& attribute = element.mAttributes.emplace_back(InPlace());
    return {attribute.mName, attribute.mValue.mText};
  }
  // Moves the children over, in one allocation of their exact number.
  static void takeChildren(Element& element, std::vector<std::unique_ptr<Object>>& children)
  {
    element.mChildren.append(children);
  }
};

namespace {

using namespace xercesc;
using Detail::TreeAccess;

// Xerces counts its users; the library is one of them for as long as it is loaded.
struct XercesUse {
  XercesUse() { XMLPlatformUtils::Initialize(); }
  ~XercesUse() { XMLPlatformUtils::Terminate(); }
};

void UseXerces()
{
  static XercesUse use;
}

using Detail::AppendUtf8;

std::string Utf8(const XMLCh* text)
{
  std::string out;
  AppendUtf8(out, text);
  return out;
}

// The XML declaration this library writes.
constexpr std::string_view kWrittenDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// Whether the document type of `text` is `doctype`, byte for byte, after the XML declaration
// this library writes and nothing but white space, comments and processing instructions. Such a
// text declares nothing else; anything the scan here would take otherwise than Xerces is not
// well-formed, and is refused by Xerces either way.
bool HoldsDoctype(std::string_view text, std::string_view doctype)
{
  if (doctype.empty() || !text.starts_with(kWrittenDeclaration))
    return false;
  std::size_t at = kWrittenDeclaration.size();
  while (at < text.size()) {
    const char c = text[at];
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      ++at;
      continue;
    }
    const std::string_view rest = text.substr(at);
    if (rest.starts_with("<!--")) {
      const std::size_t close = rest.find("-->", 4);
      if (close == std::string_view::npos)
        return false;
      at += close + 3;
    } else if (rest.starts_with("<?")) {
      const std::size_t close = rest.find("?>", 2);
      if (close == std::string_view::npos)
        return false;
      at += close + 2;
    } else {
      return rest.starts_with(doctype);
    }
  }
  return false;
}

// Whether Xerces's scanner for well-formedness alone skips exactly the document type of `text`.
// It does not read a document type: it skips to the first '[' or '>', from a '[' on to the
// first ']', and then past the next '>'. That is the document type's end unless a literal, a
// comment or a processing instruction in it holds one of those characters first. Decided on the
// bytes, and so only for encodings whose bytes of those characters are theirs alone.
bool DoctypeSkipIsExact(std::string_view text)
{
  if (text.starts_with("\xEF\xBB\xBF"))
    text.remove_prefix(3);
  if (text.size() < 4 || text.substr(0, 4).find('\0') != std::string_view::npos)
    return false;
  if (text.starts_with("<?xml")) {
    const std::string_view declaration = text.substr(0, text.find("?>"));
    if (const std::size_t name = declaration.find("encoding"); name != std::string_view::npos) {
      const std::size_t open = declaration.find_first_of("\"'", name);
      const std::size_t close = open == std::string_view::npos ? open : declaration.find(declaration[open], open + 1);
      if (close == std::string_view::npos)
        return false;
      std::string encoding(declaration.substr(open + 1, close - open - 1));
      std::transform(encoding.begin(), encoding.end(), encoding.begin(),
                     [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
      if (encoding != "utf-8" && encoding != "us-ascii" && encoding != "iso-8859-1")
        return false;
    }
  } else if (text[0] != '<' && text[0] != ' ' && text[0] != '\t' && text[0] != '\r' && text[0] != '\n') {
    return false;
  }
  std::size_t at = 0;
  // Past the construct at `at` that ends with `end`; false when `inside` holds one of `stops`.
  const auto skip = [&](std::size_t from, std::string_view end, std::string_view stops) {
    const std::size_t found = text.find(end, from);
    if (found == std::string_view::npos || text.substr(from, found - from).find_first_of(stops) != std::string_view::npos)
      return false;
    at = found + end.size() - 1;
    return true;
  };
  // What comes before the document type.
  for (;; ++at) {
    at = text.find_first_not_of(" \t\r\n", at);
    if (at == std::string_view::npos)
      return false;
    if (text.compare(at, 2, "<?") == 0) {
      if (!skip(at + 2, "?>", {}))
        return false;
    } else if (text.compare(at, 4, "<!--") == 0) {
      if (!skip(at + 4, "-->", {}))
        return false;
    } else if (text.compare(at, 9, "<!DOCTYPE") == 0) {
      break;
    } else {
      return true; // no document type
    }
  }
  // Its name and external identifier.
  for (at += 9; at < text.size(); ++at) {
    const char c = text[at];
    if (c == '"' || c == '\'') {
      if (!skip(at + 1, std::string_view(&text[at], 1), "[>"))
        return false;
    } else if (c == '>') {
      return true;
    } else if (c == '[') {
      break;
    }
  }
  // Its internal subset, to the ']' that ends it.
  for (++at; at < text.size(); ++at) {
    const char c = text[at];
    if (c == '"' || c == '\'') {
      if (!skip(at + 1, std::string_view(&text[at], 1), "]"))
        return false;
    } else if (c == '<' && text.compare(at, 4, "<!--") == 0) {
      if (!skip(at + 4, "-->", "]"))
        return false;
    } else if (c == '<' && text.compare(at, 2, "<?") == 0) {
      if (!skip(at + 2, "?>", "]"))
        return false;
    } else if (c == ']') {
      return true;
    }
  }
  return false;
}

// For the name Xerces gives the text in its messages.
std::u16string Utf16(const std::string& text)
{
  std::u16string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    char32_t c = lead;
    std::size_t length = 1;
    if (lead >= 0xF0 && i + 3 < text.size()) {
      c = ((lead & 0x07u) << 18) | ((text[i + 1] & 0x3Fu) << 12) | ((text[i + 2] & 0x3Fu) << 6) | (text[i + 3] & 0x3Fu);
      length = 4;
    } else if (lead >= 0xE0 && i + 2 < text.size()) {
      c = ((lead & 0x0Fu) << 12) | ((text[i + 1] & 0x3Fu) << 6) | (text[i + 2] & 0x3Fu);
      length = 3;
    } else if (lead >= 0xC0 && i + 1 < text.size()) {
      c = ((lead & 0x1Fu) << 6) | (text[i + 1] & 0x3Fu);
      length = 2;
    } else if (lead >= 0x80) {
      c = 0xFFFD;
    }
    if (c >= 0x10000 && c <= 0x10FFFF) {
      out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      out += static_cast<char16_t>(c > 0x10FFFF ? 0xFFFD : c);
    }
    i += length;
  }
  return out;
}

// The reader with the codes of its errors, which the error handler is not told: which bound a
// fatal error is, and, in a scan that only looks for them, the references to undeclared entities.
class CodedReader : public SAX2XMLReaderImpl {
public:
  explicit CodedReader(MemoryManager* memory) : SAX2XMLReaderImpl(memory) {}

  bool mExpansionsExceeded = false;
  // Set: the tree builder, which takes each comment straight from the scanner. Its lexical
  // handler keeps none, and the SAX2 reader would measure each comment's length for it.
  XMLDocumentHandler* mComments = nullptr;
  // Set: a scan for the references alone, which reports nothing and gives each name here, with
  // whether it was met before the root (in the document type: a parameter entity).
  std::vector<std::pair<std::string, bool>>* mUndeclared = nullptr;
  bool mInBody = false;

  void docComment(const XMLCh* const text) override
  {
    if (mComments)
      mComments->docComment(text);
    else
      SAX2XMLReaderImpl::docComment(text);
  }

  void error(const unsigned int code, const XMLCh* const domain, const XMLErrorReporter::ErrTypes type,
             const XMLCh* const text, const XMLCh* const systemId, const XMLCh* const publicId, const XMLFileLoc line,
             const XMLFileLoc column) override
  {
    const bool ofXml = XMLString::equals(domain, XMLUni::fgXMLErrDomain);
    if (type == XMLErrorReporter::ErrType_Fatal && ofXml && code == XMLErrs::EntityExpansionLimitExceeded)
      mExpansionsExceeded = true;
    if (!mUndeclared) {
      SAX2XMLReaderImpl::error(code, domain, type, text, systemId, publicId, line, column);
      return;
    }
    if (code == XMLValid::VC_EntityNotFound && XMLString::equals(domain, XMLUni::fgValidityDomain)) {
      // The message names the entity in quotes, which no name holds.
      const std::string message = Utf8(text);
      const std::size_t open = message.find('\'');
      const std::size_t close = message.rfind('\'');
      if (open != std::string::npos && close > open + 1)
        mUndeclared->emplace_back(message.substr(open + 1, close - open - 1), !mInBody);
    }
  }
};

// The scanner of a reader, for what it knows of the document type and tells no handler.
struct ScannerOfValidator : XMLValidator {
  static const XMLScanner* Of(const XMLValidator& validator)
  {
    const XMLScanner* (XMLValidator::*get)() const = &ScannerOfValidator::getScanner;
    return (validator.*get)();
  }
};

// Whether the scanner skips, without a word, a reference to an entity no declaration read names.
// It does where declarations may be unread, as XML allows: a document type with an external part
// or with references to parameter entities, in a document not declared standalone.
bool MaySkipReferences(const SAX2XMLReaderImpl& reader)
{
  const XMLValidator* validator = reader.getValidator();
  const XMLScanner* scanner = validator ? ScannerOfValidator::Of(*validator) : nullptr;
  return scanner && !scanner->getStandalone() && !scanner->getHasNoDTD();
}

// An external entity or document type as the reader takes it: empty. Nothing outside the text is
// ever read.
InputSource* EmptyInput(const XMLResourceIdentifier& resource)
{
  static const XMLByte kNothing[1] = {0};
  return new MemBufInputSource(kNothing, 0, resource.getSystemId(), false);
}

// "&job;", "%p;".
std::string EntityReference(std::string name, bool parameter)
{
  if (!name.empty() && name.front() == '%')
    return name + ";";
  return (parameter ? "%" : "&") + name + ";";
}

void AddOnce(std::vector<std::string>& names, std::string name)
{
  if (std::find(names.begin(), names.end(), name) == names.end())
    names.push_back(std::move(name));
}

// Thrown from the handlers to stop the parse; the document is then given up.
struct ParseAbort {};

// DocumentReader::StopWhen of this thread, when one lives.
thread_local const std::atomic<bool>* gStopWhen = nullptr;

// The tests' seams (ReaderTesting.h).
std::atomic<std::size_t> gScanBodyApartFrom{DocumentReader::kScanBodyApartFrom};
std::atomic<std::size_t> gBodiesScannedApart{0};
std::atomic<bool> gHasSliceHook{false};
std::mutex gSliceHookLock;
std::function<void()> gSliceHook;

std::function<void()> SliceHook()
{
  if (!gHasSliceHook.load(std::memory_order_relaxed))
    return {};
  const std::lock_guard<std::mutex> held(gSliceHookLock);
  return gSliceHook;
}

// The text as the scanner takes it in: slices of at most kSliceBytes, the stop looked at before
// each, so that a parse hears it inside a start tag, a text or a comment of any size.
class SlicedStream : public BinInputStream {
public:
  SlicedStream(std::string_view bytes, const std::atomic<bool>* stop, const std::function<void()>& atEachSlice)
    : mBytes(bytes), mStop(stop), mAtEachSlice(atEachSlice)
  {
  }

  XMLFilePos curPos() const override { return mAt; }
  const XMLCh* getContentType() const override { return nullptr; }
  XMLSize_t readBytes(XMLByte* const toFill, const XMLSize_t maxToRead) override
  {
    const std::size_t count = std::min({maxToRead, mSlice, mBytes.size() - mAt});
    mSlice = std::min(2 * mSlice, DocumentReader::kSliceBytes);
    if (count == 0)
      return 0;
    if (mAtEachSlice)
      mAtEachSlice();
    if (mStop && mStop->load(std::memory_order_relaxed))
      throw ParseAbort();
    std::memcpy(toFill, mBytes.data() + mAt, count);
    mAt += count;
    return count;
  }

private:
  std::string_view mBytes;
  std::size_t mAt = 0;
  // The scanner decodes each slice as it comes: a scan that stops after the document type (the
  // first of a body read apart) decodes little beyond it when the first slices are short.
  std::size_t mSlice = 4096;
  const std::atomic<bool>* mStop;
  const std::function<void()>& mAtEachSlice;
};

// The caller's bytes, read in place; they outlive the parse.
class SlicedInput : public InputSource {
public:
  SlicedInput(std::string_view bytes, const XMLCh* systemId, MemoryManager* memory, const std::atomic<bool>* stop,
              std::function<void()> atEachSlice)
    : InputSource(systemId, memory), mBytes(bytes), mStop(stop), mAtEachSlice(std::move(atEachSlice))
  {
  }

  BinInputStream* makeStream() const override
  {
    return new (getMemoryManager()) SlicedStream(mBytes, mStop, mAtEachSlice);
  }

private:
  std::string_view mBytes;
  const std::atomic<bool>* mStop;
  std::function<void()> mAtEachSlice;
};

// The bytes of a 64-byte block equal to `c`, as the bits of a word.
std::uint64_t Matches(const char* block, char c)
{
  std::uint64_t found = 0;
#if defined(__SSE2__)
  const __m128i wanted = _mm_set1_epi8(c);
  for (int part = 0; part < 4; ++part) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * part));
    const auto bits = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, wanted)));
    found |= static_cast<std::uint64_t>(bits) << (16 * part);
  }
#else
  for (int i = 0; i < 64; ++i)
    found |= static_cast<std::uint64_t>(block[i] == c) << i;
#endif
  return found;
}

// Whether no start tag of `text` can hold more than `most` attributes. A start tag lies between
// one '<' and the next (no value holds a '<') and each of its attributes has an '=': what is
// counted is the '=' between two '<' that stand in different blocks of 64 bytes. Between two in
// one block there is room for 12 attributes at most (each takes at least five bytes).
bool TagsHoldAtMost(std::string_view text, std::size_t most)
{
  constexpr std::size_t kBlock = 64;
  static_assert(DocumentReader::kMostAttributesApart >= kBlock / 5);
  std::size_t run = 0; // '=' since the last '<'
  std::size_t at = 0;
  for (; at + kBlock <= text.size(); at += kBlock) {
    const std::uint64_t opens = Matches(text.data() + at, '<');
    const std::uint64_t equals = Matches(text.data() + at, '=');
    if (equals == 0) { // most blocks of a long text or comment
      if (opens != 0)
        run = 0;
    } else if (opens == 0) {
      run += static_cast<std::size_t>(std::popcount(equals));
    } else {
      run += static_cast<std::size_t>(std::popcount(equals & ((opens & (~opens + 1)) - 1)));
      if (run > most)
        return false;
      run = static_cast<std::size_t>(std::popcount(equals >> (63 - std::countl_zero(opens))));
    }
    if (run > most)
      return false;
  }
  for (; at < text.size(); ++at) {
    if (text[at] == '<')
      run = 0;
    else if (text[at] == '=' && ++run > most)
      return false;
  }
  return true;
}

// The memory of one parse, or of a reader kept for the next. Xerces makes and frees blocks by the
// thousand (a start tag's attribute records, with their names and values; an element's
// declaration): blocks of up to kLargestSmall bytes are cut from chunks, and a freed one waits on
// the list of its size for the next of that size, so that neither costs a heap call; what is
// kept is at most what was in use at once. Larger blocks come from the heap. The scanner leaks
// parts of a content model it was reading when the model is malformed or the parse is abandoned
// inside it; whatever it has not given back when the memory goes is freed here.
class ParseMemory : public MemoryManager {
public:
  ParseMemory() = default;
  ParseMemory(const ParseMemory&) = delete;
  ParseMemory& operator=(const ParseMemory&) = delete;
  ~ParseMemory() override
  {
    while (mLarge) {
      LargeHeader* next = mLarge->next;
      ::operator delete(mLarge);
      mLarge = next;
    }
    while (mChunks) {
      Chunk* next = mChunks->next;
      VEL_UNPOISON(mChunks, kChunkBytes);
      ::operator delete(mChunks);
      mChunks = next;
    }
  }

  MemoryManager* getExceptionMemoryManager() override { return XMLPlatformUtils::fgMemoryManager; }
  void* allocate(XMLSize_t size) override
  {
    if (size <= kLargestSmall) {
      const std::size_t sizeClass = size == 0 ? 1 : (size + kGrain - 1) / kGrain;
      if (FreeBlock* block = mFree[sizeClass]) {
        VEL_UNPOISON(block, sizeClass * kGrain);
        mFree[sizeClass] = block->next;
        return block;
      }
      const std::size_t needed = sizeof(SmallHeader) + sizeClass * kGrain;
      if (needed > static_cast<std::size_t>(mEnd - mNext))
        addChunk();
      VEL_UNPOISON(mNext, needed);
      auto* header = new (mNext) SmallHeader{0, sizeClass};
      mNext += needed;
      return header + 1;
    }
    // Each large block is linked in front of what Xerces sees, so taking it out costs no look-up.
    auto* header = static_cast<LargeHeader*>(::operator new(sizeof(LargeHeader) + size));
    header->previous = nullptr;
    header->next = mLarge;
    header->sizeClass = 0;
    if (mLarge)
      mLarge->previous = header;
    mLarge = header;
    return header + 1;
  }
  void deallocate(void* block) override
  {
    if (!block)
      return;
    const std::size_t sizeClass = static_cast<const std::size_t*>(block)[-1];
    if (sizeClass != 0) {
      auto* free = static_cast<FreeBlock*>(block);
      free->next = mFree[sizeClass];
      mFree[sizeClass] = free;
      VEL_POISON(free, sizeClass * kGrain);
      return;
    }
    LargeHeader* header = static_cast<LargeHeader*>(block) - 1;
    if (header->previous)
      header->previous->next = header->next;
    else
      mLarge = header->next;
    if (header->next)
      header->next->previous = header->previous;
    ::operator delete(header);
  }

private:
  static constexpr std::size_t kGrain = alignof(std::max_align_t);
  static constexpr std::size_t kLargestSmall = 512;
  static constexpr std::size_t kChunkBytes = 64 * 1024;
  // In front of every block, its size class just before it: 0 for a block from the heap.
  struct alignas(std::max_align_t) SmallHeader {
    std::size_t unused;
    std::size_t sizeClass;
  };
  struct alignas(std::max_align_t) LargeHeader {
    LargeHeader* previous;
    LargeHeader* next;
    std::size_t unused;
    std::size_t sizeClass;
  };
  static_assert(sizeof(SmallHeader) == 2 * sizeof(std::size_t) && sizeof(LargeHeader) == 4 * sizeof(std::size_t),
                "the size class lies just before the block");
  struct FreeBlock {
    FreeBlock* next;
  };
  struct alignas(std::max_align_t) Chunk {
    Chunk* next;
  };

  void addChunk()
  {
    auto* chunk = new (::operator new(kChunkBytes)) Chunk{mChunks};
    mChunks = chunk;
    mNext = reinterpret_cast<char*>(chunk + 1);
    mEnd = reinterpret_cast<char*>(chunk) + kChunkBytes;
    VEL_POISON(mNext, mEnd - mNext);
  }

  FreeBlock* mFree[kLargestSmall / kGrain + 1] = {};
  Chunk* mChunks = nullptr;
  char* mNext = nullptr;
  char* mEnd = nullptr;
  LargeHeader* mLarge = nullptr;
};

// Reads content models as Xerces reports them ("(a|b)*", "(#PCDATA|a)*", "(a,((b|c))+,d?)").
class ContentModelParser {
public:
  explicit ContentModelParser(const std::string& text) : mText(text) {}

  std::unique_ptr<ContentSpec> parse()
  {
    skipSpace();
    std::unique_ptr<ContentSpec> result;
    if (take("EMPTY")) {
      result = std::make_unique<EmptySpec>();
    } else if (take("ANY")) {
      result = std::make_unique<AnySpec>();
    } else if (lookingAtMixed()) {
      result = parseMixed();
    } else {
      RepType repetition = kRepOnce;
      auto group = parseGroup(0, repetition);
      if (group)
        result = std::make_unique<ChildrenSpec>(std::move(group), repetition);
    }
    skipSpace();
    if (mPosition != mText.size())
      return nullptr;
    return result;
  }

private:
  static constexpr int kMaxNesting = 64;

  void skipSpace()
  {
    while (mPosition < mText.size() && (mText[mPosition] == ' ' || mText[mPosition] == '\t' || mText[mPosition] == '\n' ||
                                        mText[mPosition] == '\r'))
      ++mPosition;
  }

  bool take(std::string_view word)
  {
    skipSpace();
    if (mText.compare(mPosition, word.size(), word) != 0)
      return false;
    mPosition += word.size();
    return true;
  }

  bool lookingAtMixed()
  {
    const std::size_t start = mPosition;
    const bool mixed = take("(") && take("#PCDATA");
    mPosition = start;
    return mixed;
  }

  std::unique_ptr<ContentSpec> parseMixed()
  {
    take("(");
    take("#PCDATA");
    std::vector<std::string> names;
    while (take("|"))
      names.push_back(parseName());
    if (!take(")"))
      return nullptr;
    const bool repeated = take("*");
    if (names.empty() && !repeated)
      return std::make_unique<CharSpec>();
    auto mixed = std::make_unique<MixedSpec>();
    for (std::string& name : names) {
      if (name.empty())
        return nullptr;
      mixed->addName(std::move(name));
    }
    return mixed;
  }

  std::string parseName()
  {
    skipSpace();
    const std::size_t start = mPosition;
    while (mPosition < mText.size() && std::string_view("|,()?*+ \t\r\n").find(mText[mPosition]) == std::string_view::npos)
      ++mPosition;
    return mText.substr(start, mPosition - start);
  }

  RepType parseRepetition()
  {
    if (mPosition < mText.size()) {
      switch (mText[mPosition]) {
      case '?':
        ++mPosition;
        return kRepOptional;
      case '*':
        ++mPosition;
        return kRepZeroOrMore;
      case '+':
        ++mPosition;
        return kRepOneOrMore;
      }
    }
    return kRepOnce;
  }

  std::unique_ptr<GroupSpec> parseGroup(int nesting, RepType& repetition)
  {
    if (nesting > kMaxNesting || !take("("))
      return nullptr;
    struct Item {
      std::string name;
      std::unique_ptr<GroupSpec> group;
      RepType repetition;
    };
    std::vector<Item> items;
    char separator = 0;
    for (;;) {
      Item item;
      skipSpace();
      if (mPosition < mText.size() && mText[mPosition] == '(') {
        item.group = parseGroup(nesting + 1, item.repetition);
        if (!item.group)
          return nullptr;
      } else {
        item.name = parseName();
        if (item.name.empty())
          return nullptr;
        item.repetition = parseRepetition();
      }
      items.push_back(std::move(item));
      skipSpace();
      if (take(")"))
        break;
      const char next = mPosition < mText.size() ? mText[mPosition] : '\0';
      if ((next != '|' && next != ',') || (separator != 0 && next != separator))
        return nullptr;
      separator = next;
      ++mPosition;
    }
    repetition = parseRepetition();
    // Xerces wraps a repeated group in one more pair of parentheses: ((b|c))+ is (b|c)+.
    if (items.size() == 1 && items.front().group && items.front().repetition == kRepOnce)
      return std::move(items.front().group);
    std::unique_ptr<GroupSpec> group;
    if (separator == ',') {
      auto sequence = std::make_unique<SequenceSpec>();
      for (Item& item : items) {
        if (item.group)
          sequence->addItem(std::move(item.group), item.repetition);
        else
          sequence->addItem(std::move(item.name), item.repetition);
      }
      group = std::move(sequence);
    } else {
      auto choice = std::make_unique<ChoiceSpec>();
      for (Item& item : items) {
        if (item.group)
          choice->addChoice(std::move(item.group), item.repetition);
        else
          choice->addChoice(std::move(item.name), item.repetition);
      }
      group = std::move(choice);
    }
    return group;
  }

  const std::string& mText;
  std::size_t mPosition = 0;
};

// The text read since the last element, comment or instruction. Most are the white space that
// lays elements out: the buffer is used again for each and tells white space as it is filled.
class TextBuffer {
public:
  bool empty() const { return mSize == 0; }
  bool blank() const { return mBlank; }
  std::string_view view() const { return {mData.get(), mSize}; }
  void clear()
  {
    mSize = 0;
    mBlank = true;
  }

  void append(const XMLCh* text, std::size_t length)
  {
    // Copied as if ASCII, in one pass; a text that is not is written as UTF-8 instead from the
    // first block that says so.
    char* out = extend(length);
    unsigned high = 0;
    unsigned notSpace = 0;
    std::size_t i = 0;
#if defined(__SSE2__)
    // Sixteen characters at a time; whether the text is all white space is looked at only until
    // a character says it is not.
    if (length >= 16) {
      const __m128i space = _mm_set1_epi16(' '), newline = _mm_set1_epi16('\n'), tab = _mm_set1_epi16('\t'),
                    ret = _mm_set1_epi16('\r');
      const auto blanks = [&](__m128i c) {
        return _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(c, space), _mm_cmpeq_epi16(c, newline)),
                            _mm_or_si128(_mm_cmpeq_epi16(c, tab), _mm_cmpeq_epi16(c, ret)));
      };
      const __m128i highBits = _mm_set1_epi16(static_cast<short>(0xFF80));
      for (; i + 16 <= length; i += 16) {
        const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
        const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i + 8));
        // A text that is not ASCII is written as UTF-8 from the start, without going on here.
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(_mm_or_si128(first, second), highBits),
                                              _mm_setzero_si128())) != 0xFFFF) {
          high = 0x80;
          break;
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(first, second));
        if (notSpace == 0 && _mm_movemask_epi8(_mm_and_si128(blanks(first), blanks(second))) != 0xFFFF)
          notSpace = 1;
      }
    }
#endif
    for (; i < length && high < 0x80; ++i) {
      const XMLCh c = text[i];
      out[i] = static_cast<char>(c);
      high |= c;
      notSpace |= static_cast<unsigned>(c != ' ') & static_cast<unsigned>(c != '\n') & static_cast<unsigned>(c != '\t') &
                  static_cast<unsigned>(c != '\r');
    }
    if (high < 0x80) {
      if (notSpace != 0)
        mBlank = false;
      return;
    }
    // No character that is not ASCII is white space.
    mBlank = false;
    mSize -= length;
    const std::size_t room = Detail::kUtf8BytesPerUnit * length;
    char* utf8 = extend(room);
    mSize -= room - Detail::WriteUtf8(utf8, text, length);
  }

private:
  char* extend(std::size_t count)
  {
    if (count > mCapacity - mSize) {
      const std::size_t capacity = std::max(mSize + count, 2 * mCapacity);
      auto data = std::make_unique_for_overwrite<char[]>(capacity);
      if (mSize != 0)
        std::memcpy(data.get(), mData.get(), mSize);
      mData = std::move(data);
      mCapacity = capacity;
    }
    char* at = mData.get() + mSize;
    mSize += count;
    return at;
  }

  std::unique_ptr<char[]> mData;
  std::size_t mSize = 0;
  std::size_t mCapacity = 0;
  bool mBlank = true;
};

// Builds the tree straight from the scanner's events. The scanner's own document handler
// interface is used rather than the SAX content handler because it tells attributes that are
// in the file from those the document type only defaults.
class TreeBuilder : public XMLDocumentHandler,
                    public DeclHandler,
                    public LexicalHandler,
                    public ErrorHandler,
                    public XMLEntityResolver {
public:
  // The stop in force when the parse starts holds for all of it.
  TreeBuilder(const std::string& source, const CodedReader& reader, DocumentReader::Bound& bound)
      : mSource(source), mStopWhen(gStopWhen), mReader(reader), mBound(bound)
  {
  }

  // External entities read as nothing and are named (DocumentReader::nameUnreadEntities).
  bool mNamesUnread = false;
  // The written document type's attribute declarations (DocumentReader::setWrittenDocumentType);
  // null: defaulted attributes are not added.
  const std::unordered_map<std::string, std::string>* mWrittenAttributes = nullptr;
  // The text's document type is the written one (WrittenType): its declarations are not handed on.
  bool mWrittenDoctype = false;
  void takeWrittenDoctype(bool declaresMore)
  {
    mWrittenDoctype = true;
    mPrologDeclaresMore = declaresMore;
  }
  // What could not be read (DocumentReader::getUnreadEntities, getExternalSubset), and whether
  // the scanner may have skipped references to undeclared entities without a word.
  std::vector<std::string> mUnread;
  std::string mExternalSubset;
  bool mMaySkipReferences = false;

  std::unique_ptr<Element> mRoot;
  std::unique_ptr<Dtd> mDtd;
  // Outside the root: before the document type, before the root (those read so far, until the
  // document type or the root comes), after the root.
  NodeList mBeforeDoctype, mBeforeRoot, mAfterRoot;
  bool mFatal = false;

  // The body apart from the document type. Xerces's scanner for well-formedness alone is
  // quicker, and builds the same tree when it skips exactly the document type
  // (DoctypeSkipIsExact), the document type declares no entity and no attribute but of type
  // CDATA (whose values the other scanner normalises), and nothing was reported on the way to
  // the root. The first scan then stops at the root (mBodyApart), and the second takes the body
  // from there: what came before the root is the first's. Any problem in the second scan
  // (mRetry) has the document scanned again whole, as if the first had gone on, so that what
  // is reported is always the first scanner's.
  bool mPrologFirst = false; // the first scan: stop at the root when the body may go apart
  bool mBodyApart = false;   // it stopped there
  bool mBodyOnly = false;    // the second scan
  bool mRetry = false;       // which gave up

  void startBody()
  {
    mPrologFirst = false;
    mBodyOnly = true;
    // The first scanner's declarations are gone with it.
    mNames.clear();
    mOtherNames.clear();
  }

  // XMLDocumentHandler
  void docCharacters(const XMLCh* const chars, const XMLSize_t length, const bool) override
  {
    if (!mStack.empty())
      mText.append(chars, length);
  }
  // Comments and processing instructions keep their places, inside the root among its children,
  // outside it before or after the document type or the root (those in the document type are
  // not kept).
  void docComment(const XMLCh* const text) override
  {
    auto [comment, into] = TreeAccess::makeComment();
    AppendUtf8(*into, text);
    addNode(std::move(comment));
  }
  void docPI(const XMLCh* const target, const XMLCh* const data) override
  {
    addNode(std::make_unique<ProcessingInstruction>(Utf8(target), Utf8(data)));
  }
  void endDocument() override {}
  void ignorableWhitespace(const XMLCh* const, const XMLSize_t, const bool) override {}
  void resetDocument() override {}
  void startDocument() override {}
  void startEntityReference(const XMLEntityDecl& entity) override
  {
    // An external entity reads as nothing (resolveEntity).
    if (entity.isExternal())
      AddOnce(mUnread, EntityReference(Utf8(entity.getName()), false));
  }
  void endEntityReference(const XMLEntityDecl&) override {}
  void XMLDecl(const XMLCh* const, const XMLCh* const, const XMLCh* const, const XMLCh* const) override {}

  void startElement(const XMLElementDecl& declaration, const unsigned int, const XMLCh* const,
                    const RefVectorOf<XMLAttr>& attributes, const XMLSize_t attributeCount, const bool isEmpty,
                    const bool) override
  {
    if (mStopWhen && mStopWhen->load(std::memory_order_relaxed))
      throw ParseAbort();
    if (!mRoot && mStack.empty() && !mBodyOnly)
      takeDocumentType();
    if (mPrologFirst && !mRoot && mStack.empty()) {
      mPrologFirst = false;
      if (!mPrologDeclaresMore && !mReported) {
        mBodyApart = true;
        throw ParseAbort();
      }
    }
    if (mStack.size() >= DocumentReader::kMaxDepth)
      refuse(DocumentReader::Bound::kDepth,
             "elements are nested deeper than " + std::to_string(DocumentReader::kMaxDepth) + " levels");
    flushText(true);
    const Name& name = elementName(declaration);
    auto element = TreeAccess::makeElement(name.shared, name.name);
    TreeAccess::reserveAttributes(*element, attributeCount);
    for (XMLSize_t i = 0; i < attributeCount; ++i) {
      const XMLAttr* attribute = attributes.elementAt(i);
      if (!attribute->getSpecified() && !(mAddsDefaults && addsDefault(name.name, attribute->getQName())))
        continue;
      auto [name, value] = TreeAccess::appendAttribute(*element);
      AppendUtf8(name, attribute->getQName());
      AppendUtf8(value, attribute->getValue());
    }
    Element* added = element.get();
    if (mStack.empty())
      mRoot = std::move(element);
    else
      openChildren().push_back(std::move(element));
    if (!isEmpty) {
      mStack.push_back(added);
      if (mChildren.size() < mStack.size())
        mChildren.emplace_back();
    }
  }

  void endElement(const XMLElementDecl&, const unsigned int, const bool, const XMLCh* const) override
  {
    flushText(false);
    if (mStack.empty())
      return;
    TreeAccess::takeChildren(*mStack.back(), openChildren());
    mStack.pop_back();
  }

  // DeclHandler
  void elementDecl(const XMLCh* const name, const XMLCh* const model) override
  {
    const std::string text = Utf8(model);
    auto content = ContentModelParser(text).parse();
    if (!content) {
      report(Message::kWarning, "the content model " + text + " of " + Utf8(name) + " is not kept");
      return;
    }
    dtd().addElementDecl(Utf8(name), std::move(content));
  }

  void attributeDecl(const XMLCh* const element, const XMLCh* const attribute, const XMLCh* const type,
                     const XMLCh* const mode, const XMLCh* const value) override
  {
    const std::string modeText = Utf8(mode);
    AttType kind = kAttDefault;
    if (modeText == "#REQUIRED")
      kind = kAttRequired;
    else if (modeText == "#IMPLIED")
      kind = kAttImplied;
    else if (modeText == "#FIXED")
      kind = kAttFixed;
    const std::string typeText = Utf8(type);
    if (typeText != "CDATA")
      mPrologDeclaresMore = true;
    std::unique_ptr<AttDef> definition;
    if (typeText == "CDATA")
      definition = std::make_unique<AttStringType>(kind, Utf8(value));
    else
      definition = std::make_unique<AttTokenType>(typeText, kind, Utf8(value));
    dtd().addAttDecl(Utf8(element), Utf8(attribute), std::move(definition));
  }

  void internalEntityDecl(const XMLCh* const, const XMLCh* const value) override
  {
    mPrologDeclaresMore = true;
    // Each expansion yields at most the text of one entity beside the references in it, and the
    // security manager bounds the number of expansions: together they bound the whole. Checked
    // at the declaration, before a parameter entity can be expanded inside the subset.
    if (value && XMLString::stringLen(value) > DocumentReader::kMaxEntityText / DocumentReader::kEntityExpansionLimit)
      refuse(DocumentReader::Bound::kEntityText, "the document declares an entity longer than the reader expands");
  }

  void externalEntityDecl(const XMLCh* const name, const XMLCh* const, const XMLCh* const systemId) override
  {
    mPrologDeclaresMore = true;
    std::string entity = Utf8(name);
    if (!entity.empty() && entity.front() == '%')
      mParameterEntities[Utf8(systemId)].push_back(std::move(entity));
  }

  // XMLEntityResolver: nothing outside the text is read. An external entity reads as nothing
  // and is named: a general one where it is referred to (startEntityReference), a parameter
  // entity here, by the system identifier it was declared with (every one declared with it so
  // far: the resolver is not told which).
  InputSource* resolveEntity(XMLResourceIdentifier* resource) override
  {
    if (!mNamesUnread)
      return nullptr; // refused: the text is not read
    if (const auto found = mParameterEntities.find(Utf8(resource->getSystemId())); found != mParameterEntities.end())
      for (const std::string& name : found->second)
        AddOnce(mUnread, EntityReference(name, true));
    return EmptyInput(*resource);
  }

  // LexicalHandler
  void startDTD(const XMLCh* const name, const XMLCh* const publicId, const XMLCh* const systemId) override
  {
    mExternalSubset = Utf8(systemId && *systemId ? systemId : publicId);
    if (!mWrittenDoctype)
      mDtd = std::make_unique<Dtd>(Utf8(name));
    mBeforeDoctype = std::move(mBeforeRoot);
    mBeforeRoot.clear();
  }

  void endDTD() override {}

  void comment(const XMLCh* const, const XMLSize_t) override {}
  void startCDATA() override {}
  void endCDATA() override {}
  void startEntity(const XMLCh* const) override {}
  void endEntity(const XMLCh* const) override {}

  // ErrorHandler
  void warning(const SAXParseException& exception) override { report(Message::kWarning, exception); }
  void error(const SAXParseException& exception) override { report(Message::kError, exception); }
  void fatalError(const SAXParseException& exception) override
  {
    if (mReader.mExpansionsExceeded)
      mBound = DocumentReader::Bound::kEntityExpansions;
    report(Message::kFatalError, exception);
    mFatal = true;
    throw ParseAbort();
  }
  void resetErrors() override {}

private:
  void addNode(std::unique_ptr<Object> node)
  {
    if (mStack.empty()) {
      if (mBodyOnly && !mRoot)
        return; // the first scan has it
      (mRoot ? mAfterRoot : mBeforeRoot).push_back(std::move(node));
      return;
    }
    flushText(true);
    openChildren().push_back(std::move(node));
  }

  Dtd& dtd()
  {
    if (!mDtd)
      mDtd = std::make_unique<Dtd>(std::string());
    return *mDtd;
  }

  // The scanner keeps one declaration per element name for the whole parse, numbered from 0 in
  // its pool. Declared and undeclared elements come from two pools whose numbers can meet: a
  // number already taken, or beyond all reason, is looked up by the declaration instead.
  struct Name {
    const XMLElementDecl* declaration = nullptr;
    std::string name;
    const std::string* shared = nullptr; // its shared text, when it has one
  };

  static Name NameOf(const XMLElementDecl& declaration)
  {
    std::string name = Utf8(declaration.getFullName());
    const std::string* shared = Detail::ElementName::Shared(name);
    return {&declaration, std::move(name), shared};
  }

  const Name& elementName(const XMLElementDecl& declaration)
  {
    const XMLSize_t id = declaration.getId();
    if (id < mNames.size() && mNames[id].declaration == &declaration)
      return mNames[id];
    if (id < kNumberedNames && (id >= mNames.size() || !mNames[id].declaration)) {
      if (id >= mNames.size())
        mNames.resize(id + 1);
      mNames[id] = NameOf(declaration);
      return mNames[id];
    }
    auto [entry, added] = mOtherNames.try_emplace(&declaration);
    if (added)
      entry->second = NameOf(declaration);
    return entry->second;
  }

  // Most often there is none: looked at here, where it costs no call.
  void flushText(bool beforeElement)
  {
    if (!mText.empty() && !mStack.empty())
      addText(beforeElement);
  }

  void addText(bool beforeElement)
  {
    // White space beside elements, comments and processing instructions is layout; white
    // space alone in an element is its text.
    // Copied rather than moved: the buffer is used again for the next text.
    auto& children = openChildren();
    if (!mText.blank() || (!beforeElement && children.empty()))
      children.push_back(TreeAccess::makeCharData(mText.view()));
    mText.clear();
  }

  // The children read so far of the innermost open element. They are collected here, one
  // buffer per depth used again for every element, and handed to the element when it ends:
  // growing each element's own list child by child would allocate it again and again.
  std::vector<std::unique_ptr<Object>>& openChildren() { return mChildren[mStack.size() - 1]; }

  void report(Message::Severity severity, const SAXParseException& exception)
  {
    noteReport();
    Message::Report(severity, mSource, static_cast<long>(exception.getLineNumber()),
                    static_cast<long>(exception.getColumnNumber()), Utf8(exception.getMessage()));
  }

  // The reader keeps its scanner's position to itself: these reports have none.
  void report(Message::Severity severity, const std::string& text)
  {
    noteReport();
    Message::Report(severity, mSource, 0, 0, text);
  }

  // The second scan reports nothing: the whole document is scanned again instead.
  void noteReport()
  {
    if (mBodyOnly) {
      mRetry = true;
      throw ParseAbort();
    }
    mReported = true;
  }

  [[noreturn]] void refuse(DocumentReader::Bound bound, const std::string& text)
  {
    mBound = bound;
    abort(text);
  }

  // At the root, once the document type is read: which defaulted attributes the tree takes, and
  // whether references may have been skipped. Decided once, not for each element.
  void takeDocumentType()
  {
    mMaySkipReferences = MaySkipReferences(mReader);
    if (!mWrittenAttributes || !mDtd)
      return;
    // The first declaration of an attribute is the one that holds.
    std::unordered_set<std::string> seen;
    for (std::size_t i = 0; i < mDtd->getDeclCount(); ++i) {
      const Dtd::Declaration& declaration = mDtd->getDecl(i);
      if (declaration.attribute.empty() || !declaration.definition)
        continue;
      std::string key = declaration.element + ' ' + declaration.attribute;
      if (!seen.insert(key).second)
        continue;
      const AttType kind = declaration.definition->getKind();
      if (kind != kAttDefault && kind != kAttFixed)
        continue;
      const auto written = mWrittenAttributes->find(key);
      if (written == mWrittenAttributes->end() || written->second != mDtd->getDeclText(i))
        mDefaulted.insert(std::move(key));
    }
    // The quicker scanner adds no defaulted attribute.
    mAddsDefaults = !mDefaulted.empty();
    if (mAddsDefaults)
      mPrologDeclaresMore = true;
  }

  bool addsDefault(const std::string& element, const XMLCh* attribute)
  {
    mKey.assign(element);
    mKey += ' ';
    AppendUtf8(mKey, attribute);
    return mDefaulted.contains(mKey);
  }

  [[noreturn]] void abort(const std::string& text)
  {
    report(Message::kFatalError, text);
    mFatal = true;
    throw ParseAbort();
  }

  const std::string& mSource;
  const std::atomic<bool>* mStopWhen;
  const CodedReader& mReader;
  DocumentReader::Bound& mBound;
  // The attributes the document type defaults and the tree takes, as "element attribute".
  std::unordered_set<std::string> mDefaulted;
  bool mAddsDefaults = false;
  std::string mKey;
  // The external parameter entities by the system identifier they were declared with.
  std::unordered_map<std::string, std::vector<std::string>> mParameterEntities;
  bool mPrologDeclaresMore = false; // an entity, or an attribute other than CDATA
  bool mReported = false;
  std::vector<Element*> mStack;
  std::vector<std::vector<std::unique_ptr<Object>>> mChildren;
  static constexpr XMLSize_t kNumberedNames = XMLSize_t{1} << 20;
  std::vector<Name> mNames;
  std::unordered_map<const XMLElementDecl*, Name> mOtherNames;
  TextBuffer mText;
};

// Nothing but the given text is ever read: no external document type, no external entity (the
// entity resolvers answer every one with nothing). `validating`: the scan that reports references
// to undeclared entities, which takes the document type's external part (as nothing) to do so.
void Configure(CodedReader& reader, SecurityManager& security, bool validating)
{
  security.setEntityExpansionLimit(DocumentReader::kEntityExpansionLimit);
  reader.setFeature(XMLUni::fgSAX2CoreNameSpaces, false);
  reader.setFeature(XMLUni::fgSAX2CoreValidation, validating);
  reader.setFeature(XMLUni::fgXercesSchema, false);
  reader.setFeature(XMLUni::fgXercesLoadExternalDTD, validating);
  reader.setFeature(XMLUni::fgXercesDisableDefaultEntityResolution, true);
  reader.setProperty(XMLUni::fgXercesSecurityManager, &security);
}

// A reader kept for the next parse on its thread: making one and taking it down cost a list of
// one step a sixth of its load. Only a reader that read a short text whole on the default
// scanner is kept, so that it holds little and is as a new one would be (each scan resets the
// scanner and drops the last document type); a parse met while one runs makes its own.
struct KeptReader {
  ParseMemory memory;
  SecurityManager security;
  CodedReader reader{&memory};

  KeptReader() { Configure(reader, security, false); }
};

thread_local std::unique_ptr<KeptReader> tKeptReader;

// The references to entities that no declaration read names, which the scanner skipped without
// a word (MaySkipReferences), added to `unread`. A scan that validates reports each of them;
// nothing else of it is kept, and every external part reads as nothing.
void FindSkippedReferences(const InputSource& input, std::vector<std::string>& unread)
{
  struct Handler : public DefaultHandler, public XMLEntityResolver {
    CodedReader* reader = nullptr;
    // References met after the document type are to general entities.
    void endDTD() override { reader->mInBody = true; }
    void startElement(const XMLCh* const, const XMLCh* const, const XMLCh* const, const Attributes&) override
    {
      reader->mInBody = true;
    }
    using DefaultHandler::resolveEntity;
    InputSource* resolveEntity(XMLResourceIdentifier* resource) override { return EmptyInput(*resource); }
  };
  ParseMemory memory;
  std::vector<std::pair<std::string, bool>> found;
  try {
    SecurityManager security;
    CodedReader reader(&memory);
    Configure(reader, security, true);
    Handler handler;
    handler.reader = &reader;
    reader.mUndeclared = &found;
    // Errors reach the reader only while it has a handler for them.
    reader.setErrorHandler(&handler);
    reader.setContentHandler(&handler);
    reader.setLexicalHandler(&handler);
    reader.setXMLEntityResolver(&handler);
    reader.parse(input);
  } catch (...) {
    // The text was read already; what was found so far is named.
  }
  for (auto& [name, parameter] : found)
    AddOnce(unread, EntityReference(std::move(name), parameter));
}

} // namespace

DocumentReader::WrittenType::WrittenType(const Dtd& written) : WrittenType(std::shared_ptr<const Dtd>(written.clone())) {}

DocumentReader::WrittenType::WrittenType(std::shared_ptr<const Dtd> written) : mDtd(std::move(written))
{
  // The document type declaration as Dtd::toStream writes it, each declaration written once.
  Detail::Writer writer(mDoctype, false);
  mDoctype = "<!DOCTYPE ";
  writer.name(mDtd->getRootName());
  if (mDtd->getDeclCount() > 0)
    mDoctype += " [";
  for (std::size_t i = 0; i < mDtd->getDeclCount(); ++i) {
    const Dtd::Declaration& declaration = mDtd->getDecl(i);
    std::string text = mDtd->getDeclText(i);
    mDoctype += "\n  ";
    mDoctype += text;
    if (declaration.attribute.empty())
      continue;
    mDeclaresMore = mDeclaresMore || declaration.definition->getTypeText() != "CDATA";
    mAttributes.try_emplace(declaration.element + ' ' + declaration.attribute, std::move(text));
  }
  mDoctype += mDtd->getDeclCount() > 0 ? "\n]>" : ">";
  if (!writer.ok())
    mDoctype.clear();
  // Only white space, comments and instructions stand before it in a text that holds it, and the
  // skip passes those the same way whatever they hold.
  mSkipIsExact = DoctypeSkipIsExact(std::string(kWrittenDeclaration) + mDoctype);
}

void DocumentReader::setWrittenDocumentType(const Dtd& written)
{
  mOwnedWritten = std::make_unique<WrittenType>(written);
  mWritten = mOwnedWritten.get();
}

void DocumentReader::setWrittenDocumentType(const WrittenType& written)
{
  mWritten = &written;
}

DocumentReader::DocumentReader() = default;

DocumentReader::~DocumentReader() = default;

DocumentReader::StopWhen::StopWhen(const std::atomic<bool>& stop) : mBefore(gStopWhen)
{
  gStopWhen = &stop;
}

DocumentReader::StopWhen::~StopWhen()
{
  gStopWhen = mBefore;
}

std::unique_ptr<Document> DocumentReader::releaseDocument()
{
  return std::move(mDocument);
}

bool DocumentReader::parse(const InStream& stream)
{
  mDocument.reset();
  mUnreadEntities.clear();
  mExternalSubset.clear();
  mBound = Bound::kNone;
  if (!stream.IsOpen() || stream.IsAtEnd())
    return false;
  UseXerces();
  const std::string& source = stream.GetSystemId();
  Detail::NodeBlocks nodes;
  // Its memory outlives the reader and the handling of its exceptions.
  std::unique_ptr<KeptReader> kept = std::move(tKeptReader);
  try {
    if (!kept)
      kept = std::make_unique<KeptReader>();
    ParseMemory& memory = kept->memory;
    SecurityManager& security = kept->security;
    CodedReader& reader = kept->reader;
    bool keep = stream.GetBytes().size() < kScanBodyApartFrom;

    const std::u16string sourceName = Utf16(source);
    const std::string_view bytes = stream.GetBytes();
    SlicedInput input(bytes, reinterpret_cast<const XMLCh*>(sourceName.c_str()), &memory, gStopWhen, SliceHook());
    const bool writtenDoctype = mWritten && HoldsDoctype(bytes, mWritten->mDoctype);

    const auto makeBuilder = [&] {
      auto made = std::make_unique<TreeBuilder>(source, reader, mBound);
      made->mNamesUnread = mNamesUnread;
      if (mWritten) {
        made->mWrittenAttributes = &mWritten->mAttributes;
        if (writtenDoctype)
          made->takeWrittenDoctype(mWritten->mDeclaresMore);
      }
      return made;
    };
    auto builder = makeBuilder();
    const auto install = [&reader](TreeBuilder* previous, TreeBuilder& next) {
      if (previous)
        reader.removeAdvDocHandler(previous);
      reader.mComments = &next;
      reader.setXMLEntityResolver(&next);
      reader.setDeclarationHandler(next.mWrittenDoctype ? nullptr : &next);
      reader.setLexicalHandler(&next);
      reader.setErrorHandler(&next);
      reader.installAdvDocHandler(&next);
    };
    install(nullptr, *builder);
    // The body apart from the document type where that builds the same tree (TreeBuilder), and
    // in time linear in the text.
    builder->mPrologFirst = bytes.size() >= gScanBodyApartFrom.load(std::memory_order_relaxed) &&
                            (writtenDoctype ? mWritten->mSkipIsExact : DoctypeSkipIsExact(bytes)) &&
                            TagsHoldAtMost(bytes, kMostAttributesApart);
    try {
      reader.parse(input);
    } catch (const ParseAbort&) {
      if (!builder->mBodyApart)
        throw;
      keep = false;
      reader.setProperty(XMLUni::fgXercesScannerName, const_cast<XMLCh*>(XMLUni::fgWFXMLScanner));
      // No entity is declared: the scanner would count each "&lt;" against the bound meant for
      // declared ones, which is all it guards.
      reader.setProperty(XMLUni::fgXercesSecurityManager, nullptr);
      builder->startBody();
      try {
        reader.parse(input);
        gBodiesScannedApart.fetch_add(1, std::memory_order_relaxed);
      } catch (const ParseAbort&) {
        if (!builder->mRetry)
          throw;
        reader.setProperty(XMLUni::fgXercesScannerName, const_cast<XMLCh*>(XMLUni::fgIGXMLScanner));
        reader.setProperty(XMLUni::fgXercesSecurityManager, &security);
        auto whole = makeBuilder();
        install(builder.get(), *whole);
        builder = std::move(whole);
        reader.parse(input);
      }
    }
    if (builder->mFatal || !builder->mRoot)
      return false;
    mExternalSubset = std::move(builder->mExternalSubset);
    if (mNamesUnread) {
      mUnreadEntities = std::move(builder->mUnread);
      if (builder->mMaySkipReferences)
        FindSkippedReferences(input, mUnreadEntities);
    }
    mDocument = std::make_unique<Document>(std::move(builder->mRoot), std::move(builder->mDtd));
    if (builder->mWrittenDoctype)
      mDocument->shareDtd(mWritten->mDtd);
    mDocument->getBeforeDoctype() = std::move(builder->mBeforeDoctype);
    mDocument->getBeforeRoot() = std::move(builder->mBeforeRoot);
    mDocument->getAfterRoot() = std::move(builder->mAfterRoot);
    if (keep) {
      reader.removeAdvDocHandler(builder.get());
      reader.mComments = nullptr;
      reader.setXMLEntityResolver(nullptr);
      reader.setDeclarationHandler(nullptr);
      reader.setLexicalHandler(nullptr);
      reader.setErrorHandler(nullptr);
      tKeptReader = std::move(kept);
    }
    return true;
  } catch (const ParseAbort&) {
  } catch (const SAXParseException& exception) {
    Message::Report(Message::kFatalError, source, static_cast<long>(exception.getLineNumber()),
                    static_cast<long>(exception.getColumnNumber()), Utf8(exception.getMessage()));
  } catch (const XMLException& exception) {
    Message::Report(Message::kFatalError, source, static_cast<long>(exception.getSrcLine()), 0,
                    Utf8(exception.getMessage()));
  } catch (const OutOfMemoryException&) {
    Message::Report(Message::kFatalError, source, 0, 0, "out of memory");
  } catch (const std::bad_alloc&) {
    Message::Report(Message::kFatalError, source, 0, 0, "out of memory");
  } catch (const SAXException& exception) {
    Message::Report(Message::kFatalError, source, 0, 0, Utf8(exception.getMessage()));
  }
  return false;
}

namespace Testing {

void SetAtEachSlice(std::function<void()> hook)
{
  const std::lock_guard<std::mutex> held(gSliceHookLock);
  gHasSliceHook.store(static_cast<bool>(hook));
  gSliceHook = std::move(hook);
}

void SetScanBodyApartFrom(std::size_t bytes)
{
  gScanBodyApartFrom.store(bytes);
}

ScopedScanBodyApartFrom::~ScopedScanBodyApartFrom()
{
  SetScanBodyApartFrom(DocumentReader::kScanBodyApartFrom);
}

std::size_t BodiesScannedApart()
{
  return gBodiesScannedApart.load();
}

} // namespace Testing

} // namespace Xml
