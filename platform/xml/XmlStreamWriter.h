#pragma once

#include "platform/xml/XmlOutput.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::xml {

// Prints a document while its writer adds the elements: the same bytes as an XmlDocument filled by
// the same calls and printed with ToText (declaration line, every tag on a line of its own ended
// by CR LF, no indentation, attributes in the order set, values escaped with the five entities),
// without building the tree first.
//
// A stream only goes forwards: once an element has a child, its start tag is printed whole, so an
// attribute set on it afterwards (or on a finished element stepped into again) cannot be placed.
// Such a call returns false and the writer is no longer IsComplete(): its caller writes the
// document through an XmlDocument instead.
//
// With a sink, the printed bytes are handed over in pieces of about `pieceBytes` as the document
// grows (always between two elements), so that a large document is never held whole.
class XmlStreamWriter final : public XmlOutput {
public:
    // Takes the next piece of the document; false when it cannot be kept (a write failed).
    using TSink = std::function<bool(std::string_view piece)>;
    static constexpr std::size_t kDefaultPieceBytes = 64 * 1024;

    // An empty document printing the standard declaration line, as a new XmlDocument.
    XmlStreamWriter();
    explicit XmlStreamWriter(TSink sink, std::size_t pieceBytes = kDefaultPieceBytes);

    void SetDocToDeclaration() override;
    bool AddElem(std::string_view name) override;
    bool SetAttrib(std::string_view name, std::string_view value) override;
    bool SetAttrib(std::string_view name, int value) override;
    bool IntoElem() override;
    bool OutOfElem() override;

    // False once a call could not be printed the way the document tree would have printed it.
    bool IsComplete() const { return m_Complete; }
    // Ends every open element and hands over the document's bytes not yet given to the sink (all
    // of them without a sink); the writer starts over as newly made.
    std::string TakeText();
    // With a sink: ends every open element and gives the rest to the sink. False when the sink
    // refused a piece, now or before (it is then given nothing more).
    bool Finish();

private:
    enum class TState {
        None,          // no current element at this level
        OpenTag,       // start tag printed up to its attributes, still open
        WithChildren,  // start tag closed with ">", end tag still to come
        Finished       // printed whole
    };
    // One level of elements: the current element there and where its name stands in the output.
    struct TLevel {
        TState State = TState::None;
        std::string Name;
    };
    // An attribute of the open start tag: where its name and its value stand in the output.
    struct TAttribute {
        std::size_t NameAt = 0;
        std::size_t NameLength = 0;
        std::size_t ValueAt = 0;
        std::size_t ValueLength = 0;
    };

    void Restart();
    void FinishCurrent(TLevel& level);
    bool Refuse();
    void HandOver();

    std::string m_Out;
    std::vector<TLevel> m_Levels;          // the document's own level first
    std::vector<TAttribute> m_Attributes;  // of the open start tag, when there is one
    std::string m_Escaped;                 // scratch for a replaced value
    bool m_Complete = true;
    TSink m_Sink;
    std::size_t m_PieceBytes = kDefaultPieceBytes;
    bool m_SinkFailed = false;
    bool m_HandedOver = false;
};

}  // namespace platform::xml
