#pragma once

#include <string_view>

namespace platform::xml {

// Where a file's writer puts its elements, one after the other: the document tree (XmlDocument),
// which can be edited and walked afterwards, or a stream that prints them straight away
// (XmlStreamWriter). A writer adds an element at the current level, sets its attributes, steps
// into it for its children and back out, the way a document is written by position.
class XmlOutput {
public:
    virtual ~XmlOutput() = default;

    // Starts over with an empty document that prints only the standard declaration line.
    virtual void SetDocToDeclaration() = 0;
    // Adds an element after the current one at the current level and makes it current. False for
    // an invalid name.
    virtual bool AddElem(std::string_view name) = 0;
    // Sets an attribute of the current element (an existing one keeps its place; a new one goes
    // to the end of the start tag). The integer form writes decimal text. False without a current
    // element or with a name that is not a valid name.
    virtual bool SetAttrib(std::string_view name, std::string_view value) = 0;
    virtual bool SetAttrib(std::string_view name, int value) = 0;
    // Steps into the current element (its children follow) and back out of it.
    virtual bool IntoElem() = 0;
    virtual bool OutOfElem() = 0;

protected:
    XmlOutput() = default;
    XmlOutput(const XmlOutput&) = default;
    XmlOutput(XmlOutput&&) = default;
    XmlOutput& operator=(const XmlOutput&) = default;
    XmlOutput& operator=(XmlOutput&&) = default;
};

}  // namespace platform::xml
