/*
 * Keeps an element tree together with a cursor made of child indices rather than pointers. Nearly
 * every operation walks from the document element down those indices to find its target again, so
 * edits may move or free elements without leaving a stale pointer in the cursor. The price is that
 * an insertion or removal must be followed by AfterInsert or AfterRemove, which renumber the live
 * position and the saved ones. Loading replaces the tree, the declaration and the positions
 * together.
 */
#include "platform/xml/XmlDocument.h"

#include "platform/file/AtomicWriter.h"
#include "platform/xml/XmlFileIo.h"
#include "platform/xml/XmlNames.h"
#include "platform/xml/XmlReader.h"
#include "platform/xml/XmlWriter.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <utility>

namespace platform::xml {

namespace {

// A position read as one path: the level's indices, then the current element's
// index, then the child's. Slot k of that path, or nullptr beyond its end.
template <class Position>
std::size_t* PathSlot(Position& position, std::size_t k)
{
    // With level {2, 0}, current 3 and child 5, slots 0 to 3 hold 2, 0, 3 and 5, and slot 4 is
    // nullptr. The result points into the position, so callers can change an index through it.
    const std::size_t depth = position.level.size();
    if (k < depth) {
        return &position.level[k];
    }
    if (k == depth) {
        return &position.current;
    }
    if (k == depth + 1) {
        return &position.child;
    }
    return nullptr;
}

// True when the position's path runs through the element at `parentPath`.
template <class Position>
bool PassesThrough(Position& position, const std::vector<std::size_t>& parentPath)
{
    // An empty parent path stands for the document element and matches every position. A slot
    // holding kNone equals no real index, so a position with no current element does not pass
    // through any element at that depth.
    for (std::size_t k = 0; k < parentPath.size(); ++k) {
        const std::size_t* slot = PathSlot(position, k);
        if (slot == nullptr || *slot != parentPath[k]) {
            return false;
        }
    }
    return true;
}

}  // namespace

XmlDocument::XmlDocument() : declaration_(kStandardXmlDeclaration) {}

// ---- whole document ----

void XmlDocument::Reset(std::string_view declaration)
{
    document_ = XmlElement{};
    declaration_.assign(declaration);
    position_ = Position{};
    // Saved positions are indices into the tree just dropped and would pick unrelated elements in
    // the next one.
    savedPositions_.clear();
}

bool XmlDocument::Load(const std::string& path)
{
    return Load(path, kMaxXmlDocumentBytes);
}

bool XmlDocument::Load(const std::string& path, std::size_t maxBytes, std::string* reason)
{
    std::string bytes;
    // A caller can lower the limit but not raise it above kMaxXmlDocumentBytes.
    const file::FileResult read = ReadWholeFile(path, std::min(maxBytes, kMaxXmlDocumentBytes), bytes);
    if (reason != nullptr) {
        *reason = read.reason;
    }
    if (!read) {
        Reset(kStandardXmlDeclaration);
        return false;
    }
    return LoadFromText(bytes);
}

bool XmlDocument::LoadFromText(std::string_view text)
{
    // Parsing goes into locals, so a text that fails halfway leaves no partial tree in the
    // document.
    XmlElement parsed;
    std::string declaration;
    if (!ParseXmlText(text, parsed, declaration)) {
        Reset(kStandardXmlDeclaration);
        return false;
    }
    // Reset has to come before the move, because it replaces document_ with an empty element.
    Reset(declaration);
    document_ = std::move(parsed);
    return true;
}

bool XmlDocument::Save(const std::string& path, std::string* reason, file::FileStamp* written) const
{
    file::WriteOptions options;
    // A stamp is requested only when the caller has somewhere to put it. Below, `reason` is
    // touched only on failure and `written` only on success.
    options.stampWritten = written != nullptr;
    const file::WriteResult result = SaveWith(path, options);
    if (!result && reason != nullptr) {
        *reason = result.reason;
    } else if (result && written != nullptr) {
        *written = result.written;
    }
    return result.ok;
}

file::WriteResult XmlDocument::SaveWith(const std::string& path, const file::WriteOptions& options) const
{
    file::WriteResult result = file::WriteFileReplacing(path, ToText(), options);
    if (!result) {
        // The callers show their own message; the system's reason goes here, and to those that
        // ask for it.
        std::fprintf(stderr, "Cannot save \"%s\": %s\n", path.c_str(), result.reason.c_str());
    }
    return result;
}

std::string XmlDocument::ToText() const
{
    return WriteXmlText(document_, declaration_);
}

void XmlDocument::Clear()
{
    // Reset assigns its argument to declaration_, so it is given a copy instead of a view of that
    // same string.
    Reset(std::string(declaration_));
}

void XmlDocument::SetDocToDeclaration()
{
    Reset(kStandardXmlDeclaration);
}

void XmlDocument::SetDeclaration(bool on)
{
    // Switching on keeps a declaration that is already there, such as one loaded from a file.
    // Switching off discards its text, so off and then on ends with the standard line.
    if (!on) {
        declaration_.clear();
    } else if (declaration_.empty()) {
        declaration_.assign(kStandardXmlDeclaration);
    }
}

bool XmlDocument::HasDeclaration() const
{
    return !declaration_.empty();
}

bool XmlDocument::IsEmpty() const
{
    return document_.children.empty();
}

// ---- resolving positions ----

XmlElement* XmlDocument::Resolve(const std::vector<std::size_t>& path) const
{
    // Positions are kept in step with every edit; the bounds checks only guard
    // against a moved-from document.
    auto* element = const_cast<XmlElement*>(&document_);
    // Path {1, 0} leads to the first child of the second top-level element, and an empty path
    // returns the document element itself. The const_cast above lets the const readers and the
    // editing methods share this one walk.
    for (std::size_t index : path) {
        if (index >= element->children.size()) {
            return nullptr;
        }
        element = element->children[index].get();
    }
    return element;
}

XmlElement* XmlDocument::LevelElement() const
{
    return Resolve(position_.level);
}

XmlElement* XmlDocument::CurrentElement() const
{
    XmlElement* level = LevelElement();
    // kNone is the largest std::size_t, so this one comparison covers both "no current element"
    // and an index past the end.
    if (level == nullptr || position_.current >= level->children.size()) {
        return nullptr;
    }
    return level->children[position_.current].get();
}

namespace {

std::unique_ptr<XmlElement> CopyElement(const XmlElement& element)
{
    // Children are held by unique_ptr, so the vector cannot be copied as a whole and each child is
    // cloned recursively. The recursion goes as deep as the elements are nested.
    auto copy = std::make_unique<XmlElement>();
    copy->name = element.name;
    copy->attributes = element.attributes;
    copy->children.reserve(element.children.size());
    for (const auto& child : element.children) {
        copy->children.push_back(CopyElement(*child));
    }
    return copy;
}

}  // namespace

std::unique_ptr<XmlElement> XmlDocument::CopyCurrentElem() const
{
    const XmlElement* current = CurrentElement();
    return current != nullptr ? CopyElement(*current) : nullptr;
}

XmlElement* XmlDocument::ChildElement() const
{
    XmlElement* current = CurrentElement();
    if (current == nullptr || position_.child >= current->children.size()) {
        return nullptr;
    }
    return current->children[position_.child].get();
}

// ---- moving ----

namespace {

// Index of the next element from `start` on whose name matches (any name when
// `name` is empty), or `none`.
std::size_t FindFrom(const XmlElement& parent, std::size_t start, std::string_view name, std::size_t none)
{
    // A start equal to the number of children, as after the last sibling, skips the loop and gives
    // `none`.
    for (std::size_t i = start; i < parent.children.size(); ++i) {
        if (name.empty() || parent.children[i]->name == name) {
            return i;
        }
    }
    return none;
}

}  // namespace

bool XmlDocument::FindElem(std::string_view name)
{
    const XmlElement* level = LevelElement();
    if (level == nullptr) {
        return false;
    }
    // The search excludes the current element: from current 2 it starts at 3. Repeated calls
    // therefore visit each match once, and the final failing call leaves the position on the last
    // match.
    const std::size_t start = position_.current == kNone ? 0 : position_.current + 1;
    const std::size_t found = FindFrom(*level, start, name, kNone);
    if (found == kNone) {
        return false;
    }
    position_.current = found;
    // The child index counted within the previous current element and means nothing in the new
    // one.
    position_.child = kNone;
    return true;
}

bool XmlDocument::FindChildElem(std::string_view name)
{
    const XmlElement* current = CurrentElement();
    if (current == nullptr) {
        return false;
    }
    const std::size_t start = position_.child == kNone ? 0 : position_.child + 1;
    const std::size_t found = FindFrom(*current, start, name, kNone);
    if (found == kNone) {
        return false;
    }
    position_.child = found;
    return true;
}

bool XmlDocument::IntoElem()
{
    if (CurrentElement() == nullptr) {
        return false;
    }
    // The order matters, as each index is saved before it is overwritten. Level {}, current 1,
    // child 2 becomes level {1}, current 2, no child.
    position_.level.push_back(position_.current);
    position_.current = position_.child;
    position_.child = kNone;
    return true;
}

bool XmlDocument::OutOfElem()
{
    if (position_.level.empty()) {
        return false;
    }
    // The mirror of IntoElem: level {1}, current 2 becomes level {}, current 1, child 2. Any child
    // position held before the call is lost.
    position_.child = position_.current;
    position_.current = position_.level.back();
    position_.level.pop_back();
    return true;
}

void XmlDocument::ResetPos()
{
    position_ = Position{};
}

void XmlDocument::ResetLevelPos()
{
    position_.current = kNone;
    position_.child = kNone;
}

void XmlDocument::ResetChildPos()
{
    position_.child = kNone;
}

void XmlDocument::SavePos(const std::string& name)
{
    savedPositions_.insert_or_assign(name, position_);
}

bool XmlDocument::RestorePos(const std::string& name)
{
    const auto found = savedPositions_.find(name);
    if (found == savedPositions_.end()) {
        return false;
    }
    // The position is copied and the entry stays, so the same name can be restored again after
    // further moves.
    position_ = found->second;
    return true;
}

// ---- reading ----

std::string XmlDocument::GetTagName() const
{
    const XmlElement* current = CurrentElement();
    return current == nullptr ? std::string() : current->name;
}

std::string XmlDocument::GetChildTagName() const
{
    const XmlElement* child = ChildElement();
    return child == nullptr ? std::string() : child->name;
}

namespace {

std::string AttributeOf(const XmlElement* element, std::string_view name)
{
    if (element == nullptr) {
        return {};
    }
    const std::string* value = element->FindAttribute(name);
    // An attribute with an empty value gives the same result as an absent one.
    return value == nullptr ? std::string() : *value;
}

bool SetAttributeOf(XmlElement* element, std::string_view name, std::string_view value)
{
    // The name is checked even when the attribute already exists; the value is stored without a
    // check here.
    if (element == nullptr || !IsValidXmlName(name)) {
        return false;
    }
    element->SetAttribute(name, value);
    return true;
}

}  // namespace

std::string XmlDocument::GetAttrib(std::string_view name) const
{
    return AttributeOf(CurrentElement(), name);
}

std::string XmlDocument::GetChildAttrib(std::string_view name) const
{
    return AttributeOf(ChildElement(), name);
}

// ---- editing ----

bool XmlDocument::SetAttrib(std::string_view name, std::string_view value)
{
    return SetAttributeOf(CurrentElement(), name, value);
}

bool XmlDocument::SetAttrib(std::string_view name, int value)
{
    return SetAttrib(name, std::to_string(value));
}

bool XmlDocument::SetChildAttrib(std::string_view name, std::string_view value)
{
    return SetAttributeOf(ChildElement(), name, value);
}

bool XmlDocument::SetChildAttrib(std::string_view name, int value)
{
    return SetChildAttrib(name, std::to_string(value));
}

bool XmlDocument::AddElem(std::string_view name)
{
    XmlElement* level = LevelElement();
    if (level == nullptr || !IsValidXmlName(name)) {
        return false;
    }
    // With three siblings and current 0 the new element gets index 1; with no current element it
    // gets index 3, the end.
    const std::size_t index = position_.current == kNone ? level->children.size() : position_.current + 1;
    auto element = std::make_unique<XmlElement>();
    element->name.assign(name);
    level->children.insert(level->children.begin() + static_cast<std::ptrdiff_t>(index), std::move(element));
    // This must run before current is set, or the new element's own index would be shifted one too
    // far. Passing position_.level by reference works because in the live position only current,
    // the slot after the level, can change.
    AfterInsert(position_.level, index);
    position_.current = index;
    position_.child = kNone;
    return true;
}

bool XmlDocument::AddChildElem(std::string_view name)
{
    XmlElement* current = CurrentElement();
    if (current == nullptr || !IsValidXmlName(name)) {
        return false;
    }
    const std::size_t index = position_.child == kNone ? current->children.size() : position_.child + 1;
    auto element = std::make_unique<XmlElement>();
    element->name.assign(name);
    current->children.insert(current->children.begin() + static_cast<std::ptrdiff_t>(index), std::move(element));
    // The parent here is the current element, so its path is the level plus the current index.
    std::vector<std::size_t> parentPath = position_.level;
    parentPath.push_back(position_.current);
    AfterInsert(parentPath, index);
    position_.child = index;
    return true;
}

bool XmlDocument::RemoveChildElem()
{
    XmlElement* current = CurrentElement();
    // A missing child position is kNone and fails this same bounds check.
    if (current == nullptr || position_.child >= current->children.size()) {
        return false;
    }
    const std::size_t index = position_.child;
    current->children.erase(current->children.begin() + static_cast<std::ptrdiff_t>(index));
    std::vector<std::size_t> parentPath = position_.level;
    parentPath.push_back(position_.current);
    // Moves the live child position to the previous child as well.
    AfterRemove(parentPath, index);
    return true;
}

// ---- keeping positions in step with edits ----

void XmlDocument::AfterInsert(const std::vector<std::size_t>& parentPath, std::size_t index)
{
    // Slot k holds a position's index among the children of the changed parent. After an insertion
    // at index 1 under {0}, level {0, 2} becomes {0, 3}, while level {0} with current 0 stays as
    // it is.
    const std::size_t k = parentPath.size();
    auto shift = [&](Position& position) {
        if (!PassesThrough(position, parentPath)) {
            return;
        }
        std::size_t* slot = PathSlot(position, k);
        // kNone must be excluded first: it is not less than any index, and incrementing it would
        // wrap to 0, turning "none" into the first element.
        if (slot != nullptr && *slot != kNone && *slot >= index) {
            ++*slot;
        }
    };
    shift(position_);
    for (auto& entry : savedPositions_) {
        shift(entry.second);
    }
}

void XmlDocument::AfterRemove(const std::vector<std::size_t>& parentPath, std::size_t index)
{
    const std::size_t k = parentPath.size();
    const std::size_t previous = index == 0 ? kNone : index - 1;
    // Returns false when the position's level lay inside the removed element.
    auto shift = [&](Position& position) {
        if (!PassesThrough(position, parentPath)) {
            return true;
        }
        std::size_t* slot = PathSlot(position, k);
        if (slot == nullptr || *slot == kNone || *slot < index) {
            return true;
        }
        // Siblings behind the removed one moved down by one, so the position follows its element.
        if (*slot > index) {
            --*slot;
            return true;
        }
        const std::size_t depth = position.level.size();
        // The removed element is part of the level path, so there is no level left to stand on.
        if (k < depth) {
            return false;
        }
        // The position stood on the removed element itself. Removing index 2 leaves current at 1
        // and removing index 0 leaves none, so in both cases the next FindElem starts with the
        // element that followed the removed one.
        if (k == depth) {
            position.current = previous;
            position.child = kNone;
        } else {
            position.child = previous;
        }
        return true;
    };
    // The result can be ignored: RemoveChildElem passes a path one longer than the live level, so
    // the slot affected is the child and the level is never inside the removed element.
    shift(position_);
    for (auto it = savedPositions_.begin(); it != savedPositions_.end();) {
        // erase returns the following entry, so the loop does not step from an iterator that is no
        // longer valid.
        it = shift(it->second) ? std::next(it) : savedPositions_.erase(it);
    }
}

}  // namespace platform::xml
