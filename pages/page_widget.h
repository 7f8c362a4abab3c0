// What every page of the page control has in common, so the window asks each page
// the same questions: its show action, its save and whether it has one of its own,
// the text font, what it adds to the settings. A page with a file of its own is a
// view of a document (documents/): it shows it, turns the user's actions into its
// edits, and hands it to the window for the questions every such page shares.
#pragma once

#include "documents/stored_document.h"
#include "storage/settings.h"

#include <functional>
#include <QWidget>

class QAbstractButton;
class QAbstractItemModel;

namespace calend {

class PageWidget : public QWidget
{
    Q_OBJECT

public:
    explicit PageWidget(const char *name, QWidget *parent = nullptr);

    // The user chose the page (its toolbar button or menu item), before it is shown.
    virtual void chosen() {}
    // Runs as the page becomes visible. Throws; the page is visible all the same.
    virtual void showAction() {}
    // What the page's own save button does (its document's save). Throws. False when
    // the user chose not to save after all (Cancelar, or reloading another program's changes).
    virtual bool save();
    // Whether the page has a save button of its own; where it has none, the save keys
    // save the settings.
    virtual bool hasOwnSave() const { return false; }
    // Puts the keyboard focus into the page's main control, so typing goes there
    // once the page is visible.
    virtual void focusMainControl();
    // The text font of the notes, lists and annotations (point size, family; an
    // empty family leaves the name as it was). Pages without such text ignore it.
    virtual void setTextFont(int points, const QString &family)
    {
        Q_UNUSED(points);
        Q_UNUSED(family);
    }
    // What the page contributes to the settings the window writes.
    virtual void fillSettings(SettingsSnapshot &snapshot) const { Q_UNUSED(snapshot); }
    // The window's creation has read the settings (it runs only when that went well).
    virtual void finishCreation() {}

    void setAsk(Ask ask) { ask_ = std::move(ask); }

    // What the page shows and stores, for a page with a file of its own: the window
    // and the recovery copies ask it whether it is edited, to save, drop its edits,
    // follow its file and keep or put back a copy. None for the other pages.
    virtual StoredDocument *document() const { return nullptr; }
    // Whether what the page shows differs from what its file holds (its document's answer).
    bool isEdited() const;

    // The page's name for the user ("Notas").
    virtual QString title() const { return objectName(); }

signals:
    // Asks the window to save the settings.
    void settingsChanged();
    void openRequested(const QString &target);
    void errorRaised(const QString &message);
    void statusMessage(const QString &message);
    // What the page shows may have changed (typing, a row added, a text put back).
    void contentsTouched();
    // What the page shows is what its file holds now: loaded, saved, or the edits
    // dropped by the user.
    void editsSettled();
    // The page's file was written.
    void saved();

protected:
    // Runs a handler of the page's own controls; an error ends it and is reported.
    void guard(const std::function<void()> &action);
    void reportError(const QString &message) { emit errorRaised(message); }
    // Every change `model` tells of counts as a touch of the page's contents.
    void followEditsOf(const QAbstractItemModel *model);
    // The control focusMainControl() focuses.
    void setMainControl(QWidget *control) { mainControl_ = control; }
    // A click on one of the page's buttons runs `action` as a guarded handler.
    void onClick(QAbstractButton *button, std::function<void()> action);

    // The index of the button chosen; the default one when nobody can answer.
    int ask(const Question &question) const;
    // The page shows `document`: its questions are asked here, and what it tells the
    // window is told as the page's own.
    void showDocument(StoredDocument &document);

private:
    Ask ask_;
    QWidget *mainControl_ = nullptr;
};

} // namespace calend
