#include "fuzz/harness/FuzzCheck.h"
#include "fuzz/harness/Harnesses.h"

#include "platform/xml/XmlDocument.h"

#include <string>
#include <string_view>

namespace fuzzharness {

namespace {

// Visits every element below the current level through the cursor, as the readers do, and
// reads each attribute the printer will write. Depth is bounded by the parser.
void Walk(platform::xml::XmlDocument& doc, int depth)
{
    while (doc.FindElem()) {
        const std::string name = doc.GetTagName();
        FUZZ_CHECK(!name.empty());
        (void)doc.GetAttrib("ID");
        doc.SavePos("walk");
        while (doc.FindChildElem()) {
            (void)doc.GetChildTagName();
            (void)doc.GetChildAttrib("ID");
        }
        doc.ResetChildPos();
        if (depth < 64 && doc.IntoElem()) {
            Walk(doc, depth + 1);
            FUZZ_CHECK(doc.OutOfElem());
            FUZZ_CHECK(doc.GetTagName() == name);
        }
    }
}

}  // namespace

void XmlDocumentInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    platform::xml::XmlDocument doc;
    if (!doc.LoadFromText(text)) {
        FUZZ_CHECK(doc.IsEmpty());
        return;
    }
    const std::string printed = doc.ToText();
    Walk(doc, 0);
    FUZZ_CHECK(doc.ToText() == printed);

    platform::xml::XmlDocument again;
    FUZZ_CHECK(again.LoadFromText(printed));
    FUZZ_CHECK(again.ToText() == printed);
}

}  // namespace fuzzharness
