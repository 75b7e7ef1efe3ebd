// Takes the pictures of the settings dialog and the about box that the README
// shows, from the real dialogs with a few members and sites:
//   velkaro_screenshots DIR   writes DIR/settings.png and DIR/about.png
// It runs on Qt's offscreen platform unless QT_QPA_PLATFORM names another.
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

#include "engine/UVelkaro.h"
#include "toolbox/ULog.h"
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

}  // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "Usage: %s DIR\n", argv[0]);
        return 2;
    }
    const QDir folder(QDir(argv[1]).absolutePath());
    // The engine keeps its downloader's state in the current folder: a scratch one.
    QTemporaryDir scratch;
    QDir::setCurrent(scratch.path());
    MLog log;
    Log = &log;
    StringList debugList;
    DebugList = &debugList;
    SetEdition(1);
    application.setWindowIcon(ApplicationIcon());

    bool settingsSaved = false;
    bool aboutSaved = false;
    {
        MVelkaro engine;
        engine.Address = DefaultAddress + "/";
        Follow(engine, "marta_k",
               {"marta_k/2009/04/05/new-bridge-opens", "marta_k/2009/04/02/spring-notes"});
        Follow(engine, "oldreader", {"oldreader/2009/04/01/a-quiet-week"});
        Follow(engine, "jpn_links", {});
        Follow(engine, "tomasz", {});
        for (const char* site :
             {"books.example", "science.example", "music.example", "news.example", "travel.example",
              "gardens.example", "history.example", "maps.example", "photos.example",
              "recipes.example", "space.example", "trains.example", "weather.example"})
            engine.Sites.Add(site);
        QTimer::singleShot(0, [&] {
            if (TFVSetting* dialog = SettingsDialog()) {
                dialog->SelectSite(2);
                GrabWhenShown(dialog, folder.filePath("settings.png"), settingsSaved);
            }
        });
        engine.ShowSettings();
    }
    auto* about = new TFVelkaroAbout();
    GrabWhenShown(about, folder.filePath("about.png"), aboutSaved);
    about->exec();

    Log = nullptr;
    DebugList = nullptr;
    UVelkaroShutDown();
    if (!settingsSaved || !aboutSaved) {
        std::fprintf(stderr, "Cannot write the pictures into %s\n", qPrintable(folder.path()));
        return 1;
    }
    return 0;
}
