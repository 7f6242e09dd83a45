# moc reads each file alone (tarvelo_moc), without the compiler's include paths and definitions,
# and only the files named to it: the headers (.h) of the libraries and of the test support, and
# each test's own file. A meta-object it does not see, or sees otherwise than the compiler does,
# is an undefined reference at the link, far from its cause. tarvelo_check_moc() refuses at
# configure time, naming the file and the reason:
# - a Q_OBJECT, Q_GADGET or Q_NAMESPACE in a file moc does not read (a library's .cpp, a header
#   named otherwise than .h, a tool's file);
# - in a file moc reads, a meta-object's declaration under #if, #ifdef or #ifndef (Q_OBJECT, a
#   property or invokable, a signals or slots label, or a member declared in such a section): moc
#   has no definition of the build's and none of Qt's (Q_OS_LINUX), so it would not read it as
#   the compiler does. An include guard is no condition.

# Records that moc reads a file (called by tarvelo_moc).
function(tarvelo_moc_reads file)
    set_property(GLOBAL APPEND PROPERTY TARVELO_MOC_READS "${file}")
endfunction()

# The file's text reduced to what tells how moc reads it: braces, and markers for #if (@), #endif
# (~), a meta-object macro ($), a signals or slots label (%) and any other access label (&).
# Comments, literals and the bodies of functions (braces holding no marker) are dropped.
function(tarvelo_moc_outline file out)
    file(READ "${file}" t)
    string(REGEX REPLACE "\\\\." "" t "${t}")
    string(REGEX REPLACE "([0-9])'([0-9])" "\\1\\2" t "${t}") # digit separators
    string(REGEX REPLACE "'[^'\n]*'" "" t "${t}")
    string(REGEX REPLACE "\"[^\"\n]*\"" "" t "${t}")
    string(REGEX REPLACE "//[^\n]*" "" t "${t}")
    string(REGEX REPLACE "/\\*([^*]|\\*+[^*/])*\\*+/" "" t "${t}")
    # An include guard: the file's first directive an #ifndef of the name its next line defines.
    set(guard OFF)
    if(t MATCHES "^[ \t\n]*#[ \t]*ifndef[ \t]+([A-Za-z0-9_]+)[ \t]*\n[ \t]*#[ \t]*define[ \t]+([A-Za-z0-9_]+)")
        if(CMAKE_MATCH_1 STREQUAL CMAKE_MATCH_2)
            set(guard ON)
        endif()
    endif()
    string(REGEX REPLACE "[^A-Za-z0-9_{}#:\n \t]+" " " t "\n${t}")
    string(REGEX REPLACE "\n[ \t]*#[ \t]*(if|ifdef|ifndef)[ \t][^\n]*" "\n@" t "${t}")
    string(REGEX REPLACE "\n[ \t]*#[ \t]*endif[^\n]*" "\n~" t "${t}")
    set(id "A-Za-z0-9_")
    set(macros Q_OBJECT Q_GADGET Q_NAMESPACE Q_NAMESPACE_EXPORT Q_SIGNAL Q_SLOT Q_INVOKABLE Q_PROPERTY Q_ENUM Q_ENUM_NS
        Q_FLAG Q_FLAG_NS Q_CLASSINFO Q_INTERFACES)
    list(JOIN macros "|" macros)
    string(REGEX REPLACE "(^|[^${id}])(${macros})([^${id}]|$)" "\\1$\\3" t "${t}")
    string(REGEX REPLACE "(^|[^${id}])((public|protected|private)[ \t]+)?(slots|Q_SLOTS|signals|Q_SIGNALS)[ \t\n]*:"
        "\\1%" t "${t}")
    string(REGEX REPLACE "(^|[^${id}])(public|protected|private)[ \t\n]*:([^:]|$)" "\\1&\\3" t "${t}")
    string(REGEX REPLACE "[^{}@~$%&]+" "" t "${t}")
    if(guard)
        string(REGEX REPLACE "^@(.*)~$" "\\1" t "${t}")
    endif()
    # Bodies and scopes without a marker (conditionals within them included) go, innermost first.
    set(before "")
    while(NOT t STREQUAL before)
        set(before "${t}")
        string(REGEX REPLACE "{[^{}$%&]*}" "" t "${t}")
    endwhile()
    set(${out} "${t}" PARENT_SCOPE)
endfunction()

function(tarvelo_check_moc)
    get_property(reads GLOBAL PROPERTY TARVELO_MOC_READS)
    set(kinds "*.h" "*.hh" "*.hpp" "*.hxx" "*.cpp" "*.cc" "*.cxx")
    set(patterns "")
    foreach(folder src tests tools)
        foreach(kind ${kinds})
            list(APPEND patterns "${CMAKE_SOURCE_DIR}/${folder}/${kind}")
        endforeach()
    endforeach()
    file(GLOB_RECURSE files ${patterns})
    set(failures "")
    foreach(file ${files})
        # Only a file that names a meta-object macro, and of those moc reads only one with a
        # conditional, is outlined (a fraction of a second for the whole tree).
        file(READ "${file}" text)
        set(meta OFF)
        foreach(macro Q_OBJECT Q_GADGET Q_NAMESPACE)
            string(FIND "${text}" "${macro}" at)
            if(at GREATER -1)
                set(meta ON)
            endif()
        endforeach()
        if(NOT meta)
            continue()
        endif()
        set(read OFF)
        if(file IN_LIST reads)
            set(read ON)
            if(NOT text MATCHES "(^|\n)[ \t]*#[ \t]*if")
                continue()
            endif()
        endif()
        tarvelo_moc_outline("${file}" outline)
        file(RELATIVE_PATH rel "${CMAKE_SOURCE_DIR}" "${file}")
        if(NOT read)
            if(outline MATCHES "\\$")
                if(rel MATCHES "^tools/")
                    set(why "the tools have no moc step: keep their classes free of meta-objects")
                elseif(rel MATCHES "\\.(hh|hpp|hxx)$")
                    set(why "moc reads the headers named .h only: name it .h")
                else()
                    set(why "moc reads the libraries' headers, not their .cpp files: declare the class in a header")
                endif()
                list(APPEND failures "${rel}: moc never reads its Q_OBJECT, Q_GADGET or Q_NAMESPACE: ${why}")
            endif()
            continue()
        endif()
        # In a file moc reads: per brace level, whether it is in a signals or slots section; the
        # conditionals open (none counts an include guard).
        string(REGEX MATCHALL "[{}@~$%&]" marks "${outline}")
        set(levels "-")
        set(open 0)
        set(found "")
        foreach(m ${marks})
            if(m STREQUAL "{")
                list(APPEND levels "-")
            elseif(m STREQUAL "}")
                list(POP_BACK levels)
                if(NOT levels)
                    set(levels "-")
                endif()
            elseif(m STREQUAL "@")
                list(GET levels -1 section)
                if(section STREQUAL "%")
                    set(found "a member of a signals or slots section")
                endif()
                math(EXPR open "${open} + 1")
            elseif(m STREQUAL "~")
                math(EXPR open "${open} - 1")
            elseif(m STREQUAL "$" OR m STREQUAL "%" OR m STREQUAL "&")
                if(open GREATER 0 AND NOT m STREQUAL "&")
                    set(found "a meta-object macro or a signals or slots label")
                endif()
                if(NOT m STREQUAL "$")
                    list(POP_BACK levels)
                    list(APPEND levels "${m}")
                endif()
            endif()
        endforeach()
        if(found)
            string(CONCAT why "moc reads the file alone, without the build's definitions or Qt's headers (no "
                "Q_OS_LINUX either), and would not see what the compiler sees: keep meta-object declarations out of "
                "conditionals")
            list(APPEND failures "${rel}: ${found} under #if, #ifdef or #ifndef: ${why}")
        endif()
    endforeach()
    if(failures)
        list(JOIN failures "\n  " text)
        message(FATAL_ERROR "moc would not read these meta-objects as the compiler does (each an undefined "
                            "reference at the link):\n  ${text}")
    endif()
endfunction()
