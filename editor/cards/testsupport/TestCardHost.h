// A stand-in for the editor window in the cards' tests: the scheme directory and the product
// directory as the two databases, the configuration table when the test opens one, and a rename
// dialog that answers what the test says.
#pragma once

#include "editor/cards/base/CardHost.h"
#include "tevra/dbf/table.h"

#include <memory>
#include <string>
#include <vector>

namespace tevra::cards::testing {

class ScriptedNameDialog : public ObjectNameDialog {
public:
    // The name the user types; nothing (cancel) when empty.
    std::string typed;
    std::vector<std::string> shownNames;
    std::vector<std::string> prefixes;

    bool Execute(model::DEntity*, const std::string& uniquenessPrefix, bool, std::string& name) override
    {
        shownNames.push_back(name);
        prefixes.push_back(uniquenessPrefix);
        if (typed.empty())
            return false;
        // The dialog pads an accepted name to the field's 10 characters.
        name = typed;
        std::size_t characters = 0;
        for (char byte : name)
            characters += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
        for (; characters < 10; ++characters)
            name += ' ';
        return true;
    }
};

class TestCardHost : public CardHost {
public:
    TestCardHost(std::string schemeDir, std::string productDir, std::string schemeName)
        : schemeDir_(std::move(schemeDir)), productDir_(std::move(productDir)), schemeName_(std::move(schemeName))
    {}
    std::string schemeDatabaseDir() const override { return schemeDir_; }
    std::string productDatabaseDir() const override { return productDir_; }
    std::string schemeName() const override { return schemeName_; }
    dbf::Table* configTable() override { return config_.get(); }
    ObjectNameDialog* nameDialog() override { return &names; }

    // Opens (or, with an empty path, closes) the configuration table the window would hold.
    void openConfig(const std::string& path)
    {
        config_.reset();
        if (!path.empty())
            config_ = dbf::Table::open(path, {.read_only = true});
    }

    ScriptedNameDialog names;

private:
    std::string schemeDir_;
    std::string productDir_;
    std::string schemeName_;
    std::unique_ptr<dbf::Table> config_;
};

} // namespace tevra::cards::testing
