#include "UIniKey.h"

#include "UIniSection.h"

void MINiKey::Clear() {
    name_.clear();
    value_.clear();
    if (owner_) owner_->KeyRenamed();
}
