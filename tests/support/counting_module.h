#pragma once

// The loader's tests load this small module (tests/support/counting_module.cpp, built into
// build/tests/modules) to see how often a module's entry runs.
class CountingModule {
public:
    // How many times the module's entry has run in this process.
    virtual int entryCalls() const = 0;

protected:
    ~CountingModule() = default;
};
