#pragma once

#include <string>

namespace slicefall {

// Read-only view of one upgradable number: which property, its title, its level and value.
class ISystemProperty {
  public:
    virtual ~ISystemProperty() = default;

    virtual const std::string& Id() const = 0;
    virtual const std::string& Name() const = 0;
    virtual int Index() const = 0;
    virtual float Value() const = 0;

  protected:
    ISystemProperty() = default;
    ISystemProperty(const ISystemProperty&) = default;
    ISystemProperty& operator=(const ISystemProperty&) = default;
};

}  // namespace slicefall
