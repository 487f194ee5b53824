// A page control whose page change the card can refuse: `OnChanging` is asked before the user
// leaves the page shown (by clicking a tab, the keyboard or the wheel) and a false answer keeps
// it, with its controls still showing while the card checks them.
#pragma once

#include <QTabWidget>

#include <functional>

namespace tevra::cards {

class DBPageControl : public QTabWidget {
    Q_OBJECT
public:
    explicit DBPageControl(QWidget* parent = nullptr);

    // Asked before a page change the user makes; false refuses it.
    std::function<bool()> OnChanging;

    // A change the user asks for: goes to the page unless OnChanging refuses. True when shown.
    bool requestPage(int index);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace tevra::cards
