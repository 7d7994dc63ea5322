#pragma once

#include <QDialog>
#include <QStringList>

#include <memory>

class GameFolder;
class QStringListModel;
namespace Ui {
class EditModsDialog;
}

// The modal editor of the ordered list of mod folders, highest priority first. It holds the
// launcher's only copy of that list in `modsList`; the main window fills it from the settings,
// saves it and passes it to the game. Cancel puts back the list of the opening (the main window
// connects rejected() to restoreListFromBackup()).
class EditModsDialog : public QDialog
{
    Q_OBJECT

public:
    // `mainFolder` points to the main window's game main folder, read at every Add.
    EditModsDialog(const GameFolder *mainFolder, QWidget *parent);
    ~EditModsDialog() override;

    QStringList modsList;

    void updateModel();

public slots:
    int exec() override;
    void restoreListFromBackup();

protected:
    void changeEvent(QEvent *event) override;

private slots:
    void on_addButton_clicked();
    void on_deleteButton_clicked();
    void on_upButton_clicked();
    void on_downButton_clicked();

private:
    // The rules of Add for one folder, chosen or dropped: appends it unless it is the game main
    // folder itself, already listed, or holds the separator. The caller updates the model after
    // an append and warns about a folder refused for its separator.
    enum class Appended { Yes, No, HoldsSeparator };
    Appended appendMod(const QString &folder);
    void warnSeparator(const QStringList &folders);
    bool containsMod(const QString &entry);
    int currentRow() const;

    // The form, built by setupUi; its widgets belong to the dialog.
    const std::unique_ptr<Ui::EditModsDialog> ui;
    QStringList modsListBackup;
    QStringListModel *modsModel;
    const GameFolder *mainFolder;
};
