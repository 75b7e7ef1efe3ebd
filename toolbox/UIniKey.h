#pragma once

#include <string>

class MIniSection;

// One name=value entry of a settings-store section. The name is lower case;
// it is given when the section creates the key and changes only by Clear.
class MINiKey {
public:
    MINiKey() = default;

    const std::string& Name() const { return name_; }
    const std::string& Value() const { return value_; }
    void SetValue(std::string value) { value_ = std::move(value); }

    // Empties the name and the value.
    void Clear();

private:
    friend class MIniSection;

    std::string name_;
    std::string value_;
    MIniSection* owner_ = nullptr;  // the section whose name index lists this key
};
