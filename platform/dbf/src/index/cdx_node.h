// One 512-byte node of a FoxPro compact index, decoded into entries, and
// encoded back. Leaf (exterior) nodes store keys compressed: the bytes shared
// with the previous key (duplicate count) and the trailing pad bytes (trail
// count) are left out, the rest stored from the node's end backwards.
// Interior nodes store full keys with a big-endian record number and child
// node offset; each interior key is the greatest key of its child.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tevra::dbf::cdx {

constexpr int kPageSize = 512;
constexpr int kHeaderSize = 1024;
constexpr std::uint16_t kAttrRoot = 1;
constexpr std::uint16_t kAttrLeaf = 2;
constexpr std::uint32_t kNoNode = 0xFFFFFFFFu;
constexpr int kLeafHeader = 24;
constexpr int kInteriorHeader = 12;

struct Entry {
    std::string key; // full key, key_length bytes
    std::uint32_t recno = 0;
    std::uint32_t child = 0; // interior nodes only: file offset of the child
};

struct Node {
    std::uint32_t offset = 0; // file offset of this node
    bool leaf = true;
    bool root = false;
    std::uint32_t left = kNoNode;
    std::uint32_t right = kNoNode;
    std::vector<Entry> entries;
};

// Decodes a page; false when it is damaged (counts, bit widths or key bytes
// that do not fit the page, child offsets outside the file).
bool decode_node(std::string_view page, int key_length, char pad, std::uint64_t file_size, Node& out);

// Encodes a node into a page; false when its entries do not fit.
bool encode_node(const Node& node, int key_length, char pad, std::string& page);

// How many entries fit an interior node of that key length.
int interior_capacity(int key_length);

} // namespace tevra::dbf::cdx
