#pragma once

#include "platform/WindowLanguage.h"

class TForm7;
class TForm1;
class TForm2;
class TForm4;

// Sets the window texts of the main window and of the three windows that follow its language.
// The only place the language buttons reach the text table through.
void switchWindowTexts(TForm7& main, TForm1* form1, TForm2* form2, TForm4* form4, WindowLanguage lang);
