#pragma once

#include "platform/file/AtomicWriter.h"
#include "platform/file/FileStamp.h"
#include "platform/xml/XmlElement.h"
#include "platform/xml/XmlOutput.h"

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace platform::xml {

// Bound for the small files a user hands over one by one (symbol, card and host definitions,
// infrared device files): far above any real one, far below kMaxXmlDocumentBytes, which is the
// bound for project files and libraries.
inline constexpr std::size_t kMaxDefinitionFileBytes = 4u * 1024u * 1024u;

// The declaration line that documents print by default.
inline constexpr std::string_view kStandardXmlDeclaration = "<?xml version=\"1.0\"?>";

// An XML document walked and edited by position, the way the model reads and writes
// its files (project files, symbol definitions, library record files, infrared
// device files).
//
// Position: a current level (the document's top level or an element stepped into),
// a current element at that level (or none: "before the first one"), and a current
// child position inside the current element (or none).
//
// Text is bytes: names and attribute values are std::string holding the file's own
// 8-bit text; nothing is converted.
//
// Output (ToText, Save): the declaration line unless switched off, then every start
// tag, end tag and empty-element tag on a line of its own ended by CR LF, no
// indentation, attributes in the order set, values escaped with exactly the five
// entities. Element text is not kept.
class XmlDocument final : public XmlOutput {
public:
    XmlDocument();
    ~XmlDocument() override = default;
    XmlDocument(XmlDocument&&) = default;
    XmlDocument& operator=(XmlDocument&&) = default;
    XmlDocument(const XmlDocument&) = delete;
    XmlDocument& operator=(const XmlDocument&) = delete;

    // ---- whole document ----

    // Loads a whole file (at most kMaxXmlDocumentBytes). On success the document holds
    // the file's elements, prints a declaration exactly when the file had one, and the
    // position is reset. On failure (missing, unreadable, too large, not well-formed)
    // the document is empty as if newly made (declaration on) and false is returned.
    bool Load(const std::string& path);
    // The same with a smaller bound: a file over `maxBytes` fails before anything is read.
    // `reason`, when given, says why a file could not be read (the file layer's reader refuses,
    // among others, a link another user made in a folder others may write); it is left empty when
    // the file was read but is not well-formed.
    bool Load(const std::string& path, std::size_t maxBytes, std::string* reason = nullptr);
    // The same for a text held in memory.
    bool LoadFromText(std::string_view text);

    // Writes ToText() through the atomic writer (platform/file). False when that fails; an
    // existing file is then left unchanged and the system's reason is written to stderr.
    // `reason`, when given, gets the system's reason of a failed write. `written`, when given, gets
    // the file written once it is in place, stamped through the writer's own descriptor, never by
    // its name (WriteOptions::stampWritten).
    bool Save(const std::string& path, std::string* reason = nullptr, file::FileStamp* written = nullptr) const;
    // The same with the writer's options (the file the program knows at the name, a stamp of the
    // file written), giving the writer's whole result.
    file::WriteResult SaveWith(const std::string& path, const file::WriteOptions& options) const;
    // The exact bytes that Save writes.
    std::string ToText() const;

    // Removes every element, resets the position and forgets saved positions. The
    // declaration setting stays.
    void Clear();
    // Makes the document empty, printing only the standard declaration line.
    void SetDocToDeclaration() override;
    // Whether the document prints a declaration line (the infrared device file has none).
    void SetDeclaration(bool on);
    bool HasDeclaration() const;
    bool IsEmpty() const;

    // ---- moving ----

    // Next element named `name` at the current level after the current element (from
    // the first when there is none); an empty name matches any element. On success it
    // becomes the current element with no child position; on failure nothing moves.
    bool FindElem(std::string_view name = {});
    // Next child named `name` of the current element after the current child position
    // (from the first when there is none); an empty name matches any child. On success
    // it becomes the child position. False without a current element.
    bool FindChildElem(std::string_view name = {});
    // The current element becomes the level; the child position becomes the current
    // element (none when there was none). False without a current element.
    bool IntoElem() override;
    // Back to the enclosing level: the element we were in becomes current, the element
    // we were at becomes its child position. False at the top level.
    bool OutOfElem() override;
    // Top level, no current element, no child position. Saved positions stay.
    void ResetPos();
    // Same level, no current element ("before the first"), no child position.
    void ResetLevelPos();
    // Same element, no child position (a child search starts from the first child).
    void ResetChildPos();

    // Saves the whole position under `name`; a later save under the same name
    // replaces it. Saved positions follow later edits (they keep pointing at the same
    // elements); one whose level lies inside a removed element is forgotten.
    void SavePos(const std::string& name);
    // Restores a saved position; false (and nothing changes) for an unknown name.
    bool RestorePos(const std::string& name);

    // ---- reading ----

    // Name of the current element / of the current child ("" when there is none).
    std::string GetTagName() const;
    std::string GetChildTagName() const;
    // Attribute of the current element / of the current child: its value, or "" when
    // it is absent or there is no such element.
    std::string GetAttrib(std::string_view name) const;
    std::string GetChildAttrib(std::string_view name) const;
    // A copy of the current element with its attributes in their order and everything inside it;
    // null when there is no current element.
    std::unique_ptr<XmlElement> CopyCurrentElem() const;

    // ---- editing ----

    // Sets an attribute of the current element: an existing one is replaced in place,
    // a new one goes to the end of the start tag. The integer form writes decimal
    // text. False without a current element or with a name that is not a valid name.
    bool SetAttrib(std::string_view name, std::string_view value) override;
    bool SetAttrib(std::string_view name, int value) override;
    // The same for the current child.
    bool SetChildAttrib(std::string_view name, std::string_view value);
    bool SetChildAttrib(std::string_view name, int value);

    // Adds an element at the current level right after the current element, or at the
    // end of the level when there is no current element, and makes it the current
    // element (no child position). False for an invalid name.
    bool AddElem(std::string_view name) override;
    // Adds a child to the current element right after the current child position, or
    // as its last child when there is none, and makes it the child position. False
    // without a current element or for an invalid name.
    bool AddChildElem(std::string_view name);
    // Removes the current child with everything inside it. The child position moves
    // to the previous child (none when it was the first), so that a FindChildElem
    // loop goes on with the child after the removed one. False without a child.
    bool RemoveChildElem();

private:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    // A position as indices from the document element: the path of the level, the
    // current element's index in it and the child's index in that.
    struct Position {
        std::vector<std::size_t> level;
        std::size_t current = kNone;
        std::size_t child = kNone;
    };

    XmlElement* Resolve(const std::vector<std::size_t>& path) const;
    XmlElement* LevelElement() const;
    XmlElement* CurrentElement() const;
    XmlElement* ChildElement() const;
    void AfterInsert(const std::vector<std::size_t>& parentPath, std::size_t index);
    void AfterRemove(const std::vector<std::size_t>& parentPath, std::size_t index);
    void Reset(std::string_view declaration);

    XmlElement document_;
    std::string declaration_;
    Position position_;
    std::map<std::string, Position, std::less<>> savedPositions_;
};

}  // namespace platform::xml
