#pragma once
// The document type of action-list files.

namespace Xml {
class Dtd;
}

namespace ActivityXML_NS {

// A new document type "pws.activities" with the declarations of an action list, in their fixed
// order. The caller hands it to the document it builds, which owns it from then on.
Xml::Dtd* getDTD();

} // namespace ActivityXML_NS
