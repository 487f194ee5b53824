// Encoding and decoding of compact index nodes (see cdx_node.h).
#include "cdx_node.h"

#include <algorithm>

namespace tevra::dbf::cdx {
namespace {

// Bytes are read through unsigned char, so char signedness cannot spread high bits into the
// result.
std::uint32_t get_le32(const char* p)
{
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return static_cast<std::uint32_t>(u[0]) | (static_cast<std::uint32_t>(u[1]) << 8) |
           (static_cast<std::uint32_t>(u[2]) << 16) | (static_cast<std::uint32_t>(u[3]) << 24);
}
// Interior entries store their record number and child offset big-endian, unlike the little-endian
// header fields.
std::uint32_t get_be32(const char* p)
{
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return (static_cast<std::uint32_t>(u[0]) << 24) | (static_cast<std::uint32_t>(u[1]) << 16) |
           (static_cast<std::uint32_t>(u[2]) << 8) | static_cast<std::uint32_t>(u[3]);
}
void put_le32(char* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
void put_be32(char* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<char>((v >> (8 * (3 - i))) & 0xFF);
}
void put_le16(char* p, std::uint16_t v)
{
    p[0] = static_cast<char>(v & 0xFF);
    p[1] = static_cast<char>(v >> 8);
}
std::uint16_t get_le16(const char* p)
{
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return static_cast<std::uint16_t>(u[0] | (u[1] << 8));
}

// Counts significant bits: 0 gives 0, 5 gives 3, 255 gives 8, 256 gives 9.
int bits_for(std::uint64_t value)
{
    int bits = 0;
    while (value) {
        ++bits;
        value >>= 1;
    }
    return bits;
}

// Bit widths of a leaf's packed entries: counts need to hold key_length;
// record numbers get the rest of whole bytes.
struct LeafLayout {
    int count_bits = 0;
    int recno_bits = 0;
    int entry_bytes = 0;
};

// Duplicate and trailing counts each get count_bits, and the record number gets the rest of whole
// bytes. For example, key_length 10 gives count_bits 4. max_recno 1000 needs 10 bits, raised to
// the minimum of 8 only if smaller. entry_bytes is (10 + 8 + 7) / 8 = 3, and recno_bits is 24 - 8
// = 16.
LeafLayout layout_for(int key_length, std::uint32_t max_recno)
{
    LeafLayout l;
    l.count_bits = std::max(1, bits_for(static_cast<std::uint64_t>(key_length)));
    int recno_bits = std::max(8, bits_for(max_recno));
    l.entry_bytes = (recno_bits + 2 * l.count_bits + 7) / 8;
    l.recno_bits = l.entry_bytes * 8 - 2 * l.count_bits;
    if (l.recno_bits > 32)
        l.recno_bits = 32;
    return l;
}

std::uint64_t mask_of(int bits)
{
    // The 64-bit case is handled apart because shifting 1 by 64 is undefined.
    return bits >= 64 ? ~0ULL : ((1ULL << bits) - 1);
}

} // namespace

int interior_capacity(int key_length)
{
    // Each interior entry takes the key plus a 4-byte record number and a 4-byte child offset.
    return (kPageSize - kInteriorHeader) / (key_length + 8);
}

bool decode_node(std::string_view page, int key_length, char pad, std::uint64_t file_size, Node& out)
{
    // Rejects a wrong page size and key lengths outside 1..240. Any later failure returns false
    // with out already partly overwritten.
    if (page.size() != static_cast<std::size_t>(kPageSize) || key_length < 1 || key_length > 240)
        return false;
    const char* p = page.data();
    std::uint16_t attr = get_le16(p);
    int count = get_le16(p + 2);
    // Only the leaf and root bits may be set; any higher attribute value rejects the page.
    if (attr > 3)
        return false;
    out.leaf = (attr & kAttrLeaf) != 0;
    out.root = (attr & kAttrRoot) != 0;
    out.left = get_le32(p + 4);
    out.right = get_le32(p + 8);
    out.entries.clear();
    if (!out.leaf) {
        // A count above capacity would read entries past the end of the page.
        if (count > interior_capacity(key_length))
            return false;
        for (int i = 0; i < count; ++i) {
            const char* e = p + kInteriorHeader + i * (key_length + 8);
            Entry entry;
            entry.key.assign(e, static_cast<std::size_t>(key_length));
            entry.recno = get_be32(e + key_length);
            entry.child = get_be32(e + key_length + 4);
            // A child must be a page-aligned offset at or past the header, and its whole page must
            // lie within file_size.
            if (entry.child % kPageSize != 0 || entry.child < static_cast<std::uint32_t>(kHeaderSize) ||
                static_cast<std::uint64_t>(entry.child) + kPageSize > file_size)
                return false;
            out.entries.push_back(std::move(entry));
        }
        return true;
    }
    // These header bytes give the bit widths and entry size, at the offsets encode_node writes
    // them.
    int recno_bits = static_cast<unsigned char>(p[20]);
    int dup_bits = static_cast<unsigned char>(p[21]);
    int trail_bits = static_cast<unsigned char>(p[22]);
    int entry_bytes = static_cast<unsigned char>(p[23]);
    // An entry of at most 8 bytes fits the 64-bit packed value, and its three fields must fit
    // inside the entry.
    if (entry_bytes < 1 || entry_bytes > 8 || recno_bits + dup_bits + trail_bits > entry_bytes * 8 || recno_bits > 32 ||
        dup_bits > 16 || trail_bits > 16)
        return false;
    // The packed entry table itself must fit in the page after the header.
    if (kLeafHeader + count * entry_bytes > kPageSize)
        return false;
    int key_end = kPageSize; // keys are taken from the end backwards
    std::string previous(static_cast<std::size_t>(key_length), pad);
    out.entries.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        std::uint64_t packed = 0;
        for (int b = 0; b < entry_bytes; ++b)
            packed |= static_cast<std::uint64_t>(static_cast<unsigned char>(p[kLeafHeader + i * entry_bytes + b]))
                      << (8 * b);
        const auto recno = static_cast<std::uint32_t>(packed & mask_of(recno_bits));
        int dup = static_cast<int>((packed >> recno_bits) & mask_of(dup_bits));
        int trail = static_cast<int>((packed >> (recno_bits + dup_bits)) & mask_of(trail_bits));
        // Only the bytes neither shared with the previous key nor trailing pad are stored. With
        // key_length 10, dup 3 and trail 4, three bytes are stored. dup plus trail above
        // key_length is rejected.
        int stored = key_length - dup - trail;
        if (dup < 0 || trail < 0 || stored < 0)
            return false;
        // The first entry has no earlier key to share a prefix with.
        if (i == 0 && dup != 0)
            return false;
        key_end -= stored;
        // Key bytes are packed downward from the page end and must not run into the entry table.
        if (key_end < kLeafHeader + count * entry_bytes)
            return false;
        // Made in place at its full length: the bytes it shares with the previous key, its own,
        // then its trailing pad (every walk of a tag decodes its leaves so).
        Entry& entry = out.entries.emplace_back();
        entry.recno = recno;
        entry.key.reserve(static_cast<std::size_t>(key_length));
        entry.key.assign(previous, 0, static_cast<std::size_t>(dup));
        entry.key.append(p + key_end, static_cast<std::size_t>(stored));
        entry.key.append(static_cast<std::size_t>(trail), pad);
        // The full key is kept so that the next entry can copy its dup shared bytes from it.
        previous = entry.key;
    }
    return true;
}

bool encode_node(const Node& node, int key_length, char pad, std::string& page)
{
    // The page starts zero-filled, so unused bytes are zero. A false return leaves it partly
    // written.
    page.assign(static_cast<std::size_t>(kPageSize), '\0');
    char* p = page.data();
    std::uint16_t attr = static_cast<std::uint16_t>((node.leaf ? kAttrLeaf : 0) | (node.root ? kAttrRoot : 0));
    put_le16(p, attr);
    put_le16(p + 2, static_cast<std::uint16_t>(node.entries.size()));
    put_le32(p + 4, node.left);
    put_le32(p + 8, node.right);
    if (!node.leaf) {
        if (static_cast<int>(node.entries.size()) > interior_capacity(key_length))
            return false;
        for (std::size_t i = 0; i < node.entries.size(); ++i) {
            char* e = p + kInteriorHeader + i * static_cast<std::size_t>(key_length + 8);
            std::string key = node.entries[i].key;
            // Interior keys are padded with pad when short, or cut when long, to exactly
            // key_length.
            key.resize(static_cast<std::size_t>(key_length), pad);
            std::copy(key.begin(), key.end(), e);
            put_be32(e + key_length, node.entries[i].recno);
            put_be32(e + key_length + 4, node.entries[i].child);
        }
        return true;
    }
    // The record-number width comes from the largest record number in this node alone.
    std::uint32_t max_recno = 0;
    for (const Entry& e : node.entries)
        max_recno = std::max(max_recno, e.recno);
    LeafLayout l = layout_for(key_length, max_recno);
    if (bits_for(max_recno) > l.recno_bits)
        return false;
    int key_end = kPageSize;
    int entries_end = kLeafHeader + static_cast<int>(node.entries.size()) * l.entry_bytes;
    const std::string* previous = nullptr;
    for (std::size_t i = 0; i < node.entries.size(); ++i) {
        const std::string& key = node.entries[i].key;
        // Leaf keys must be at least key_length bytes, since they are indexed up to key_length -
        // 1. An all-pad key has trail equal to key_length and stores nothing.
        int trail = 0;
        while (trail < key_length && key[static_cast<std::size_t>(key_length - 1 - trail)] == pad)
            ++trail;
        int dup = 0;
        // The shared prefix stops before the trailing pad, so dup plus trail never exceeds
        // key_length. The first key has no previous key and gets dup 0, as decode_node requires.
        if (previous)
            while (dup < key_length - trail &&
                   (*previous)[static_cast<std::size_t>(dup)] == key[static_cast<std::size_t>(dup)])
                ++dup;
        int stored = key_length - dup - trail;
        key_end -= stored;
        if (key_end < entries_end)
            return false;
        std::copy(key.begin() + dup, key.begin() + dup + stored, p + key_end);
        // Record number in the low bits, then dup, then trail. With the 16/4 layout, recno 7, dup
        // 3 and trail 4 pack as 7 | 3 << 16 | 4 << 20.
        std::uint64_t packed = node.entries[i].recno | (static_cast<std::uint64_t>(dup) << l.recno_bits) |
                               (static_cast<std::uint64_t>(trail) << (l.recno_bits + l.count_bits));
        for (int b = 0; b < l.entry_bytes; ++b)
            p[kLeafHeader + static_cast<int>(i) * l.entry_bytes + b] = static_cast<char>((packed >> (8 * b)) & 0xFF);
        previous = &key;
    }
    // Stores the free bytes left between the entry table and the key area.
    put_le16(p + 12, static_cast<std::uint16_t>(key_end - entries_end));
    // The recno, dup and trail masks, then their bit widths and the entry size. decode_node reads
    // bytes 20..23 back.
    put_le32(p + 14, static_cast<std::uint32_t>(mask_of(l.recno_bits)));
    p[18] = static_cast<char>(mask_of(l.count_bits));
    p[19] = static_cast<char>(mask_of(l.count_bits));
    p[20] = static_cast<char>(l.recno_bits);
    p[21] = static_cast<char>(l.count_bits);
    p[22] = static_cast<char>(l.count_bits);
    p[23] = static_cast<char>(l.entry_bytes);
    return true;
}

} // namespace tevra::dbf::cdx
