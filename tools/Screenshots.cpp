// Takes the pictures of the settings dialog and the about box that the README
// shows, from the real dialogs with a few members and sites:
//   velkaro_screenshots DIR   writes DIR/settings.png and DIR/about.png
// It runs on Qt's offscreen platform unless QT_QPA_PLATFORM names another.
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <exception>

#include "engine/MainSequence.h"
#include "engine/UVelkaro.h"
#include "ui/Pictures.h"
#include "ui/UFVSetting.h"
#include "ui/UVelkaroAbout.h"

namespace {

// Grabs the dialog once its modal loop runs, then closes it.
void GrabWhenShown(QDialog* dialog, const QString& file, bool& saved) {
    QTimer::singleShot(0, dialog, [dialog, file, &saved] {
        saved = dialog->grab().save(file, "PNG");
        dialog->close();
    });
}

TFVSetting* SettingsDialog() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<TFVSetting*>(window)) return dialog;
    return nullptr;
}

void Follow(MVelkaro& engine, const char* id, std::initializer_list<const char*> links) {
    MUser* member = engine.Users->Add();
    member->ID = id;
    for (const char* link : links) member->Links.Add(engine.Address + link);
    if (!member->Links.Empty()) member->Last = member->Links[0];
}

// The main part: the settings dialog on an engine with a few members and
// sites, then the about box, each grabbed once shown.
bool TakePictures(MVelkaro& engine, const QDir& folder) {
    bool settingsSaved = false;
    bool aboutSaved = false;
    engine.Address = DefaultAddress + "/";
    Follow(engine, "marta_k",
           {"marta_k/2009/04/05/new-bridge-opens", "marta_k/2009/04/02/spring-notes"});
    Follow(engine, "oldreader", {"oldreader/2009/04/01/a-quiet-week"});
    Follow(engine, "jpn_links", {});
    Follow(engine, "tomasz", {});
    for (const char* site :
         {"books.example", "science.example", "music.example", "news.example", "travel.example",
          "gardens.example", "history.example", "maps.example", "photos.example", "recipes.example",
          "space.example", "trains.example", "weather.example"})
        engine.Sites.Add(site);
    QTimer::singleShot(0, [&] {
        if (TFVSetting* dialog = SettingsDialog()) {
            dialog->SelectSite(2);
            GrabWhenShown(dialog, folder.filePath("settings.png"), settingsSaved);
        }
    });
    engine.ShowSettings();

    auto* about = new TFVelkaroAbout();
    GrabWhenShown(about, folder.filePath("about.png"), aboutSaved);
    about->exec();
    return settingsSaved && aboutSaved;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "Usage: %s DIR\n", argv[0]);
        return 2;
    }
    const QDir folder(QDir(argv[1]).absolutePath());
    // The program keeps its debug list and its downloader's state in the
    // current folder: a scratch one.
    QTemporaryDir scratch;
    QDir::setCurrent(scratch.path());
    application.setWindowIcon(ApplicationIcon());
    try {
        // The program's main sequence, with the pictures as its main part.
        if (RunMainSequence(
                [&folder](MVelkaro& engine) { return TakePictures(engine, folder) ? 0 : 1; }) == 0)
            return 0;
        std::fprintf(stderr, "Cannot write the pictures into %s\n", qPrintable(folder.path()));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
    }
    return 1;
}
