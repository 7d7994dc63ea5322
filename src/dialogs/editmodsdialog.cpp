#include "editmodsdialog.h"

#include "gamepaths.h"
#include "launcharguments.h"

#include <QEvent>
#include <QFileDialog>
#include <QStringListModel>

EditModsDialog::EditModsDialog(QString *gameMainFolder, QWidget *parent)
    : QDialog(parent)
    , mainFolder(gameMainFolder)
{
    setupUi(this);
    setFixedSize(320, 240);
    modsModel = new QStringListModel(modsList, this);
    listView->setModel(modsModel);
    // An edit in place would change only the view's copy and be lost at the next update.
    listView->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void EditModsDialog::updateModel()
{
    modsModel->setStringList(modsList);
}

int EditModsDialog::exec()
{
    modsListBackup = modsList;
    return QDialog::exec();
}

void EditModsDialog::restoreListFromBackup()
{
    modsList = modsListBackup;
    updateModel();
}

void EditModsDialog::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslateUi(this);
}

void EditModsDialog::on_addButton_clicked()
{
    const QString folder = QFileDialog::getExistingDirectory(
        this, tr("Choose a folder mod"), *mainFolder, QFileDialog::ShowDirsOnly);
    if (folder.isEmpty() || folder == *mainFolder)
        return;
    const QString entry = pathForGameFolder(folder, *mainFolder);
    // The settings file and the game's command line both join the entries with the separator, so
    // an entry holding it could be carried by neither.
    if (entry.contains(modsSeparator) || containsMod(entry))
        return;
    modsList.append(entry);
    updateModel();
}

void EditModsDialog::on_deleteButton_clicked()
{
    const int row = currentRow();
    if (row < 0 || row >= modsList.size())
        return;
    // With the same text listed twice, the upper one goes.
    const QString text = modsList.at(row);
    modsList.removeOne(text);
    updateModel();
}

void EditModsDialog::on_upButton_clicked()
{
    const int row = currentRow();
    if (row < 1 || row >= modsList.size())
        return;
    modsList.swapItemsAt(row, row - 1);
    updateModel();
}

void EditModsDialog::on_downButton_clicked()
{
    const int row = currentRow();
    if (row < 0 || row + 1 >= modsList.size())
        return;
    modsList.swapItemsAt(row, row + 1);
    updateModel();
}

bool EditModsDialog::containsMod(const QString &entry)
{
    return modsList.contains(entry, Qt::CaseSensitive);
}

int EditModsDialog::currentRow() const
{
    return listView->currentIndex().row();
}
