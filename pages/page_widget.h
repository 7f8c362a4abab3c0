// What every page of the page control has in common: a show action the window
// runs when the page becomes visible, a save for "SALVA Cadastros", whether the
// user has edited what the page shows, and the requests a page makes of the window.
#pragma once

#include "storage/stored_file.h"

#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <QWidget>

class QAbstractButton;

namespace calend {

class PageWidget : public QWidget
{
    Q_OBJECT

public:
    // Asks the user to choose one of `buttons`; returns the index chosen.
    using Ask = std::function<int(QWidget *parent, const QString &text, const QStringList &buttons,
                                  int defaultButton)>;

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

    // Whether what the page shows differs from what it last loaded or saved.
    bool isEdited() const;
    // The user chose to drop the edits: what is shown counts as unedited.
    void forgetEdits();

    void setAsk(Ask ask) { ask_ = std::move(ask); }

    // The save when nobody can answer (the session is ending): what another
    // program wrote to the file meanwhile is kept as "<name>.bak" first.
    void saveUnattended();

signals:
    // Asks the window to save the settings.
    void settingsChanged();
    void openRequested(const QString &target);
    void errorRaised(const QString &message);
    void statusMessage(const QString &message);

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

    int ask(const QString &text, const QStringList &buttons, int defaultButton) const;

    // The bytes the page would store now; pages without a file of their own keep
    // the empty default and are never edited.
    virtual std::string contentsToStore() const { return {}; }
    // Changes whenever what the page would store may have changed.
    virtual std::uint64_t contentsRevision() const { return 0; }
    // What is shown now is what the file holds, whose bytes hash to `hash`
    // (the stamp of a load or a save).
    void markStored(std::uint64_t hash);
    // The file holds `bytes` (for a page without a file: its empty contents).
    void markStoredAs(const std::string &bytes);
    // What is shown now counts as stored.
    void markStoredNow();

    // Characters typed since the last save that the file cannot hold.
    void rememberUnstorable(const QString &characters);
    // Before a save replaces `file`: asks when another program changed the file
    // since it was loaded (overwrite, reload from disk - running `reload` - or
    // cancel), and when characters the file cannot hold were typed. True when the
    // save goes on.
    bool readyToSave(StoredFile &file, const std::function<void()> &reload);
    // Runs the save and tells where the backup of a file that did not load went.
    void saveStored(StoredFile &file, const StoredFile::Writer &write);

private:
    Ask ask_;
    std::uint64_t storedHash_ = 0;
    std::uint64_t storedRevision_ = 0;
    QString unstorable_;
    bool unattended_ = false;
    QWidget *mainControl_ = nullptr;
};

} // namespace calend
