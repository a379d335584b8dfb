#pragma once

#include <QString>
#include <functional>

class QWidget;

// Where pages open: the main frame implements it and hands itself to CUiRegistry::SetHost.
class IPageHost {
public:
    virtual ~IPageHost() = default;
    // Opens a tab keyed by KEY, or brings the open one forward without calling CREATE.
    virtual QWidget* OpenPage(const QString& key, const QString& title, const QString& icon,
                              const std::function<QWidget*()>& create) = 0;
    // The page of the current tab, nullptr when none.
    virtual QWidget* CurrentPage() const = 0;
    // The page open under KEY, nullptr when none.
    virtual QWidget* Page(const QString& key) const = 0;
    // Asks the frame to re-evaluate the enabling rules of its commands.
    virtual void UpdateCommands() = 0;
};
