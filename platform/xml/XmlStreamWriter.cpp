/*
 * Prints tags into one buffer as the calls arrive, keeping for each level only a state and the
 * name of its current element. A start tag stays open, with the offsets of its attributes
 * recorded, until a first child, a next sibling or the end of its level closes it. Offsets point
 * into the buffer, so it goes to the sink only between elements, when no tag is open. TakeText and
 * Finish close whatever is still open, then start over.
 */
#include "platform/xml/XmlStreamWriter.h"

#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlNames.h"
#include "platform/xml/XmlWriter.h"

#include <charconv>
#include <utility>

namespace platform::xml {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

}  // namespace

XmlStreamWriter::XmlStreamWriter()
{
    Restart();
}

XmlStreamWriter::XmlStreamWriter(TSink sink, std::size_t pieceBytes) : m_Sink(std::move(sink)), m_PieceBytes(pieceBytes)
{
    Restart();
    // A piece is handed over only at the next element after it is full, so it overshoots
    // pieceBytes; the extra quarter leaves room for that.
    m_Out.reserve(m_PieceBytes + m_PieceBytes / 4);
}

void XmlStreamWriter::Restart()
{
    m_Out.clear();
    m_Out += kStandardXmlDeclaration;
    m_Out += kLineEnd;
    // The document's own level is put back here and OutOfElem does not pop it, so m_Levels.back()
    // is valid in every method.
    m_Levels.assign(1, TLevel{});
    m_Attributes.clear();
    m_Complete = true;
    m_SinkFailed = false;
    m_HandedOver = false;
}

void XmlStreamWriter::HandOver()
{
    if (m_Sink && !m_SinkFailed && !m_Out.empty()) {
        // After a refusal the sink is not called again, but the buffer is still emptied below, so
        // memory stays bounded while the writer goes on.
        m_SinkFailed = !m_Sink(m_Out);
        m_HandedOver = true;
    }
    // The buffer keeps its room for the next piece.
    m_Out.clear();
}

void XmlStreamWriter::SetDocToDeclaration()
{
    // Pieces the sink has taken cannot be taken back.
    const bool handedOver = m_HandedOver;
    Restart();
    // Restart has just reset both flags. Setting them again keeps IsComplete() false, also through
    // further resets, since the earlier pieces still stand before the new text.
    if (handedOver) {
        m_Complete = false;
        m_HandedOver = true;
    }
}

bool XmlStreamWriter::Refuse()
{
    m_Complete = false;
    return false;
}

void XmlStreamWriter::FinishCurrent(TLevel& level)
{
    // OpenTag here means that no child was added, so the element becomes `<A/>`; one with children
    // gets its end tag from the stored name, as its start tag may have left the buffer.
    switch (level.State) {
        case TState::None:
        case TState::Finished:
            return;
        case TState::OpenTag:
            m_Out += "/>";
            m_Out += kLineEnd;
            m_Attributes.clear();
            break;
        case TState::WithChildren:
            m_Out += "</";
            m_Out += level.Name;
            m_Out += '>';
            m_Out += kLineEnd;
            break;
    }
    level.State = TState::Finished;
}

bool XmlStreamWriter::AddElem(std::string_view name)
{
    if (!IsValidXmlName(name)) {
        return false;
    }
    FinishCurrent(m_Levels.back());
    // Only the first child finds its parent's tag still open; it closes it with ">" and drops the
    // offsets, which must happen before the buffer can be emptied.
    if (m_Levels.size() > 1) {
        TLevel& parent = m_Levels[m_Levels.size() - 2];
        if (parent.State == TState::OpenTag) {
            m_Out += '>';
            m_Out += kLineEnd;
            m_Attributes.clear();
            parent.State = TState::WithChildren;
        }
    }
    // Between two elements nothing printed is needed again: a full piece goes to the sink.
    if (m_Sink && m_Out.size() >= m_PieceBytes) {
        HandOver();
    }
    TLevel& level = m_Levels.back();
    level.Name.assign(name);
    level.State = TState::OpenTag;
    m_Out += '<';
    m_Out += name;
    return true;
}

bool XmlStreamWriter::SetAttrib(std::string_view name, std::string_view value)
{
    const TLevel& level = m_Levels.back();
    if (level.State == TState::None || !IsValidXmlName(name)) {
        return false;
    }
    if (level.State != TState::OpenTag) {
        return Refuse();
    }
    for (std::size_t i = 0; i < m_Attributes.size(); ++i) {
        TAttribute& attribute = m_Attributes[i];
        // Names are compared in the buffer through offsets because m_Out may move its storage as
        // it grows.
        if (std::string_view(m_Out.data() + attribute.NameAt, attribute.NameLength) != name) {
            continue;
        }
        // Set again: the new value takes the old one's place; the attributes after it move.
        m_Escaped.clear();
        AppendEscapedAttributeValue(m_Escaped, value);
        m_Out.replace(attribute.ValueAt, attribute.ValueLength, m_Escaped);
        const std::size_t grown = m_Escaped.size();
        for (std::size_t k = i + 1; k < m_Attributes.size(); ++k) {
            // In `a="1" b="2"`, setting a to "<" replaces one byte by the four of "&lt;", so b
            // moves by 3. The old ValueLength is needed here and is updated only after the loop.
            m_Attributes[k].NameAt = m_Attributes[k].NameAt + grown - attribute.ValueLength;
            m_Attributes[k].ValueAt = m_Attributes[k].ValueAt + grown - attribute.ValueLength;
        }
        attribute.ValueLength = grown;
        return true;
    }
    TAttribute attribute;
    m_Out += ' ';
    attribute.NameAt = m_Out.size();
    attribute.NameLength = name.size();
    m_Out += name;
    m_Out += "=\"";
    attribute.ValueAt = m_Out.size();
    AppendEscapedAttributeValue(m_Out, value);
    attribute.ValueLength = m_Out.size() - attribute.ValueAt;
    m_Out += '"';
    m_Attributes.push_back(attribute);
    return true;
}

bool XmlStreamWriter::SetAttrib(std::string_view name, int value)
{
    // A 32-bit int needs at most 11 characters ("-2147483648"); to_chars adds no terminator, so
    // the length comes from its end pointer.
    char digits[16];
    const std::to_chars_result printed = std::to_chars(digits, digits + sizeof digits, value);
    return SetAttrib(name, std::string_view(digits, static_cast<std::size_t>(printed.ptr - digits)));
}

bool XmlStreamWriter::IntoElem()
{
    const TState state = m_Levels.back().State;
    if (state == TState::None) {
        return false;
    }
    if (state == TState::Finished) {
        // Its children were printed and closed: nothing can follow them any more.
        return Refuse();
    }
    // Stepping again into an element whose children are printed puts us at its last child, which
    // is printed whole.
    TLevel inner;
    if (state == TState::WithChildren) {
        inner.State = TState::Finished;
    }
    m_Levels.push_back(inner);
    return true;
}

bool XmlStreamWriter::OutOfElem()
{
    if (m_Levels.size() <= 1) {
        return false;
    }
    // This ends the last child only. The parent stays current, and if nothing was added its tag is
    // still open and takes more attributes.
    FinishCurrent(m_Levels.back());
    m_Levels.pop_back();
    return true;
}

std::string XmlStreamWriter::TakeText()
{
    while (m_Levels.size() > 1) {
        OutOfElem();
    }
    FinishCurrent(m_Levels.back());
    std::string text = std::move(m_Out);
    m_Out = std::string();
    Restart();
    return text;
}

bool XmlStreamWriter::Finish()
{
    while (m_Levels.size() > 1) {
        OutOfElem();
    }
    FinishCurrent(m_Levels.back());
    HandOver();
    // Read before Restart, which clears the failure flag.
    const bool handedOver = !m_SinkFailed;
    Restart();
    return handedOver;
}

}  // namespace platform::xml
