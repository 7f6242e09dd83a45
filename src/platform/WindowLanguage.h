#pragma once

#include <QString>

// Language of the window texts and messages (the Russian / English buttons of the main window).
enum class WindowLanguage { Russian, English };

inline QString pickText(WindowLanguage lang, const QString& russian, const QString& english) {
    return lang == WindowLanguage::Russian ? russian : english;
}
