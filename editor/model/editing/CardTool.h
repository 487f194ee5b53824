// The card tool of one document: a left press opens the object card of the entity under it.
#pragma once

namespace tevra::model {

class DShape;

class CardTool {
public:
    explicit CardTool(DShape& shape) : shape_(shape) {}

    void MouseDown(int button, int shift, int x, int y);

private:
    DShape& shape_;
};

} // namespace tevra::model
