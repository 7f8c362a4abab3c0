// What every page of the page control has in common: a show action the window
// runs when the page becomes visible, a save for "SALVA Cadastros", and the
// requests a page makes of the window.
#pragma once

#include <exception>
#include <functional>
#include <QWidget>

class QAbstractButton;

namespace calend {

class PageWidget : public QWidget
{
    Q_OBJECT

public:
    explicit PageWidget(const char *name, QWidget *parent = nullptr);

    // Runs as the page becomes visible. Throws; the page is visible all the same.
    virtual void showAction() {}
    // What the page's own save button does. Throws.
    virtual void save() {}
    // Puts the keyboard focus into the page's main control, so typing goes there
    // once the page is visible.
    virtual void focusMainControl();

    // The text font of the notes, lists and annotations (point size, family).
    virtual void setTextFont(int points, const QString &family)
    {
        Q_UNUSED(points);
        Q_UNUSED(family);
    }

signals:
    // Asks the window to save the settings.
    void settingsChanged();
    void openRequested(const QString &target);
    void errorRaised(const QString &message);

protected:
    // Runs a handler of the page's own controls; an error ends it and is reported.
    template <typename Action> void guard(Action &&action)
    {
        try {
            action();
        } catch (const std::exception &error) {
            reportError(error);
        }
    }
    void reportError(const std::exception &error);
    // The control focusMainControl() focuses.
    void setMainControl(QWidget *control) { mainControl_ = control; }
    // A click on one of the page's buttons runs `action` as a guarded handler.
    void onClick(QAbstractButton *button, std::function<void()> action);

private:
    QWidget *mainControl_ = nullptr;
};

} // namespace calend
