// The address text of the cards' ADRESS fields: street type, a blank, street name, ",", house,
// ",", "к." with the building when there is one, ",", an addition — for example
// «ул. Садовая,12,к.2,кв 5». Texts are bytes in code page 866, as the fields hold them.
#pragma once

#include <string>

namespace tevra::cards {

struct AddressParts {
    std::string streetType; // with the blank that followed it
    std::string streetName;
    std::string house;
    std::string building;
    std::string addition;
};

// Splits an address the way the address picker shows it. Each part ends at its separator; a
// missing separator takes the rest of the text without its last character (the callers append
// one blank to the address they pass, and that blank is what gets dropped).
AddressParts SplitAddress(const std::string& address);

// The address composed from the parts: the trimmed type, a blank, the name, ",", the trimmed
// house, ",", "к." when the trimmed building is not empty, the trimmed building, ",", the
// trimmed addition.
std::string ComposeAddress(const AddressParts& parts);

} // namespace tevra::cards
