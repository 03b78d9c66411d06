// Reads the node tree of a layout file: each node's kind, its common properties and those of
// its kind, and its children, into LayoutNodeDesc values.
#pragma once

#include "engine/layout/LayoutJson.h"
#include "engine/layout/LayoutNodeDesc.h"
#include "engine/layout/LayoutValueReader.h"

#include <optional>
#include <string>
#include <vector>

namespace engine::detail {

class LayoutNodeReader {
public:
    // Faults are reported through `values`, which must outlive the reader.
    explicit LayoutNodeReader(const LayoutValueReader& values) : m_values(values) {}

    // Reads the children of a node at `depth` (the root is 0). Sibling names must differ: the
    // game finds nodes by name, so a second sibling of the same name could never be reached.
    bool readChildList(const Field& f, int depth, std::vector<LayoutNodeDesc>& out) const;

    // The file spelling of a kind ("TextBMFont").
    static const char* kindName(LayoutNodeKind kind);

private:
    struct KindInfo; // a kind's spelling, its defaults and its own fields
    static const std::vector<KindInfo>& kindTable();

    bool readNode(const Json& value, const std::string& path, int depth, LayoutNodeDesc& out) const;
    bool readKind(const Json& node, const std::string& path, const KindInfo*& out) const;
    bool readCommon(const Json& node, const std::string& path, LayoutNodeDesc& out) const;
    bool readKindProperties(const Json& node, const std::string& path, const KindInfo& info,
                            LayoutNodeDesc& out) const;
    bool readButton(const Json& node, const std::string& path, LayoutButtonProps& out) const;
    bool readCheckBox(const Json& node, const std::string& path, LayoutCheckBoxProps& out) const;

    bool readScale(const Field& f, float& scaleX, float& scaleY) const;
    bool requireImage(const Json& node, const std::string& path, const char* key,
                      LayoutImage& out) const;
    bool readImage(const Field& f, LayoutImage& out) const;
    bool readInsets(const Field& f, std::optional<LayoutInsets>& out) const;
    bool readTitle(const Field& f, std::optional<LayoutButtonTitle>& out) const;

    const LayoutValueReader& m_values;
};

} // namespace engine::detail
