#include "editmodsdialog.h"

#include "ui_editmodsdialog.h"

#include "buttonkeys.h"
#include "dialogfolder.h"
#include "filedropfilter.h"
#include "fixedwindow.h"
#include "formscaling.h"
#include "gamefolder.h"
#include "messagetexts.h"
#include "pngicon.h"
#include "settingsfile.h"
#include "textfitting.h"

#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QShortcut>
#include <QStringListModel>

#include <algorithm>

EditModsDialog::EditModsDialog(const GameFolder *gameMainFolder, QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::EditModsDialog>())
    , mainFolder(gameMainFolder)
{
    ui->setupUi(this);
    // Set here rather than in the form, which would decode them with the main window: see
    // pngIcon().
    ui->addButton->setIcon(pngIcon(QStringLiteral(":/add.png")));
    ui->deleteButton->setIcon(pngIcon(QStringLiteral(":/delete.png")));
    ui->upButton->setIcon(pngIcon(QStringLiteral(":/up.png")));
    ui->downButton->setIcon(pngIcon(QStringLiteral(":/down.png")));
    setFixedSize(320, 240);
    leaveOutMaximizeButton(this);
    scaleForm(this);
    refitTexts(this);
    modsModel = new QStringListModel(modsList, this);
    ui->listView->setModel(modsModel);
    // An edit in place would change only the view's copy and be lost at the next update.
    ui->listView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Enter on a list button does that button's job; from the list, from OK, or with no button
    // focused it still takes OK.
    pressButtonsOnEnter(this);

    // The keys act through the buttons, so they follow the very same rules. A move by key keeps
    // the moved entry current, so that the next press moves it on.
    new QShortcut(QKeySequence(Qt::Key_Insert), this, ui->addButton, &QAbstractButton::click);
    new QShortcut(QKeySequence(Qt::Key_Delete), this, ui->deleteButton, &QAbstractButton::click);
    const auto moveByKey = [this](QAbstractButton *button, int step) {
        const int row = currentRow();
        const QStringList before = modsList;
        button->click();
        if (modsList != before)
            ui->listView->setCurrentIndex(modsModel->index(row + step));
    };
    new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Up), this,
                  [this, moveByKey] { moveByKey(ui->upButton, -1); });
    new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Down), this,
                  [this, moveByKey] { moveByKey(ui->downButton, 1); });

    // Folders dragged from the file manager onto the list are added one by one as by Add.
    new FileDropFilter(
        ui->listView->viewport(),
        [](const QStringList &paths) {
            return std::all_of(paths.cbegin(), paths.cend(),
                               [](const QString &path) { return QFileInfo(path).isDir(); });
        },
        [this](const QStringList &paths) {
            bool appended = false;
            QStringList refused;
            for (const QString &path : paths) {
                const Appended result = appendMod(path);
                appended = appended || result == Appended::Yes;
                if (result == Appended::HoldsSeparator)
                    refused.append(path);
            }
            if (appended)
                updateModel();
            // Once the drop is over: the file manager waits for its end.
            if (!refused.isEmpty())
                QMetaObject::invokeMethod(
                    this, [this, refused] { warnSeparator(refused); }, Qt::QueuedConnection);
        });
}

EditModsDialog::~EditModsDialog() = default;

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
        ui->retranslateUi(this);
    followFormChange(this, event);
}

void EditModsDialog::on_addButton_clicked()
{
    const QString folder = QFileDialog::getExistingDirectory(this, tr("Choose a folder mod"),
                                                             dialogStart(mainFolder->text()),
                                                             QFileDialog::ShowDirsOnly);
    switch (appendMod(folder)) {
    case Appended::Yes:
        updateModel();
        break;
    case Appended::HoldsSeparator:
        warnSeparator({folder});
        break;
    case Appended::No:
        break;
    }
}

EditModsDialog::Appended EditModsDialog::appendMod(const QString &folder)
{
    if (folder.isEmpty() || mainFolder->isFolderItself(folder))
        return Appended::No;
    const QString entry = mainFolder->relativeForm(folder);
    // The settings file and the game's command line both join the entries with the separator, so
    // an entry holding it could be carried by neither.
    if (entry.contains(modsSeparator))
        return Appended::HoldsSeparator;
    if (containsMod(entry))
        return Appended::No;
    modsList.append(entry);
    return Appended::Yes;
}

void EditModsDialog::warnSeparator(const QStringList &folders)
{
    QStringList shown;
    for (const QString &folder : folders)
        shown.append(QDir::toNativeSeparators(folder));
    QMessageBox box(QMessageBox::Warning, tr("Mod not added"), QString(), QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText);
    setMessageTexts(&box,
                    tr("The path of a mod cannot hold \";\": it separates the mods in the "
                       "settings and on the game's command line."),
                    shown.join(QLatin1Char('\n')));
    box.exec();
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
    return ui->listView->currentIndex().row();
}
