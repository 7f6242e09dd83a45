cmake_minimum_required(VERSION 3.20)
# The data and run layers never reach the window layer. Run as a test with -DSRC=<src folder>.
# 1. No file under catalogue/ (outside ui/), export/ (outside pages/ and the run page), selection/
#    (outside its wiring) or platform/ includes a header of main/ other than ProcessState.h.
# 2. The catalogue's and the eBay tables' data layers (catalogue/ and ebay/ outside ui/) include no
#    Qt Widgets header and none of our UI headers.
# Both are followed through our own headers, so a helper header cannot smuggle a window in.
set(widgetHeaders "QWidget|QDialog|QMainWindow|QLabel|QLineEdit|QComboBox|QCheckBox|QRadioButton|QPushButton|\
QToolButton|QAbstractButton|QButtonGroup|QListWidget|QTreeWidget|QTableWidget|QGroupBox|QTabWidget|QStackedWidget|\
QMessageBox|QFileDialog|QApplication|QLayout|QBoxLayout|QHBoxLayout|QVBoxLayout|QGridLayout|QFormLayout|QSplitter|\
QScrollArea|QSpinBox|QTextEdit|QPlainTextEdit|QProgressBar|QFrame|QMenu|QHeaderView|QAbstractItemView|QtWidgets")

file(GLOB_RECURSE files RELATIVE "${SRC}" "${SRC}/catalogue/*" "${SRC}/export/*" "${SRC}/selection/*"
     "${SRC}/platform/*" "${SRC}/ebay/*")
set(failures "")
foreach(file ${files})
    if(file MATCHES "^catalogue/ui/|^ebay/ui/|^export/pages/|^export/ExportRun(Page|Controller)\\.|^selection/.*Wiring")
        continue()
    endif()
    set(dataLayer OFF)
    if(file MATCHES "^catalogue/|^ebay/")
        set(dataLayer ON)
    endif()
    set(queue "${file}")
    set(seen "${file}")
    while(queue)
        list(POP_FRONT queue current)
        file(STRINGS "${SRC}/${current}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
        foreach(line ${lines})
            string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]+)[\">].*$" "\\1" inc "${line}")
            if(inc MATCHES "^main/")
                list(APPEND failures "${file} reaches the window header ${inc} (through ${current})")
            endif()
            if(dataLayer)
                if(inc MATCHES "^(QtWidgets/)?(${widgetHeaders})$")
                    list(APPEND failures "${file} needs Qt Widgets: <${inc}> (through ${current})")
                endif()
                if(inc MATCHES "(^|/)(ui|pages)/|^main/")
                    list(APPEND failures "${file} reaches the UI header ${inc} (through ${current})")
                endif()
            endif()
            if(EXISTS "${SRC}/${inc}" AND NOT inc IN_LIST seen)
                list(APPEND seen "${inc}")
                list(APPEND queue "${inc}")
            endif()
        endforeach()
    endwhile()
endforeach()
if(failures)
    list(REMOVE_DUPLICATES failures)
    list(JOIN failures "\n" text)
    message(FATAL_ERROR "Layering broken:\n${text}")
endif()
list(LENGTH files count)
message(STATUS "Layering kept in ${count} files")
