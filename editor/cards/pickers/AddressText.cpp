// Splitting and composing the address text.
#include "editor/cards/pickers/AddressText.h"

#include "editor/cards/routines/SmallRoutines.h"
#include "platform/codepage/CodePage.h"

namespace tevra::cards {

namespace {

// Strips blanks only, not other whitespace, from both ends; an empty or all-blank text gives an
// empty string, since find_first_not_of then returns npos.
std::string trimmed(const std::string& text)
{
    std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The separator's 1-based position, or the text's length when the text lacks it.
std::size_t separatorAt(const std::string& separator, const std::string& text)
{
    const bool present = PosOrLength(separator, text, true) > 0;
    return static_cast<std::size_t>(PosOrLength(separator, text, present));
}

// The text before the separator (`keep` characters of it), and the rest after its position.
std::string takePart(std::string& text, const std::string& separator, bool keepSeparator)
{
    // The position is 1-based, so keeping the separator takes p characters and dropping it takes
    // p-1. Example: "ул. Садовая,12" with " " kept gives "ул. " (p 4) and leaves "Садовая,12";
    // with "," dropped it gives "Садовая" (p 8) and leaves "12". Without the separator p is the
    // length, so the part loses its last character and the rest becomes empty.
    const std::size_t p = separatorAt(separator, text);
    const std::size_t length = keepSeparator ? p : (p > 0 ? p - 1 : 0);
    std::string part = text.substr(0, length);
    text = p < text.size() ? text.substr(p) : std::string();
    return part;
}

const std::string& buildingMark()
{
    // Converted once to code page 866 because the address bytes are in that code page, so a search
    // for the UTF-8 literal would not match.
    static const std::string mark = fromUtf8(CodePage::Oem866, "к.");
    return mark;
}

} // namespace

AddressParts SplitAddress(const std::string& address)
{
    AddressParts parts;
    std::string text = address;
    parts.streetType = takePart(text, " ", true);
    parts.streetName = takePart(text, ",", false);
    parts.house = takePart(text, ",", false);
    // Everything before the mark, the mark included, is dropped; without a mark the building runs
    // to the next comma.
    const std::size_t mark = text.find(buildingMark());
    if (mark != std::string::npos)
        text = text.substr(mark + buildingMark().size());
    parts.building = takePart(text, ",", false);
    // The addition is the rest as it stands, including any blank the caller appended;
    // ComposeAddress trims it.
    parts.addition = text;
    return parts;
}

std::string ComposeAddress(const AddressParts& parts)
{
    // The street name is not trimmed and every comma is always written, so empty parts leave bare
    // commas: type "ул. ", name "Садовая", house "12" and nothing else give "ул. Садовая,12,,".
    const std::string building = trimmed(parts.building);
    return trimmed(parts.streetType) + " " + parts.streetName + "," + trimmed(parts.house) + "," +
           (building.empty() ? std::string() : buildingMark()) + building + "," + trimmed(parts.addition);
}

} // namespace tevra::cards
