#pragma once

#include <QString>

#include <functional>

// The data of one card in the tools catalogue. An empty action makes a card that does nothing.
struct ToolItem {
    QString title;
    QString description;
    char16_t icon = 0;
    QString feature;
    std::function<void()> action;
};
