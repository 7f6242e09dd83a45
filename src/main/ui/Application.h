#pragma once

#include "platform/Services.h"
#include "run/RunState.h"

#include <memory>

class TForm7;
class TForm1;
class TForm6;
class TForm2;
class TTECDOC;
class TIMPORT_DATA_TO_DATABASE;
class TForm3;
class TForm4;
class TForm5;
class TForm8;

// The process-wide windows and data modules, created in their fixed order: the main window
// first (it reads the settings the others rely on), the catalogue module after the windows
// whose fonts it sets. Only the main window is shown; closing it ends the program.
class Application {
public:
    explicit Application(Services services);
    ~Application();

    TForm7& Form7() const { return *m_form7; }
    TForm1& Form1() const { return *m_form1; }
    TForm6& Form6() const { return *m_form6; }
    TForm2& Form2() const { return *m_form2; }
    TTECDOC& TECDOC() const { return *m_tecdoc; }
    TIMPORT_DATA_TO_DATABASE& IMPORT_DATA_TO_DATABASE() const { return *m_import; }
    TForm3& Form3() const { return *m_form3; }
    TForm4& Form4() const { return *m_form4; }
    TForm5& Form5() const { return *m_form5; }
    TForm8& Form8() const { return *m_form8; }

private:
    RunState m_state; // before the windows: they hold references to it
    std::unique_ptr<TForm7> m_form7;
    std::unique_ptr<TForm1> m_form1;
    std::unique_ptr<TForm6> m_form6;
    std::unique_ptr<TForm2> m_form2;
    std::unique_ptr<TTECDOC> m_tecdoc;
    std::unique_ptr<TIMPORT_DATA_TO_DATABASE> m_import;
    std::unique_ptr<TForm3> m_form3;
    std::unique_ptr<TForm4> m_form4;
    std::unique_ptr<TForm5> m_form5;
    std::unique_ptr<TForm8> m_form8;
};
