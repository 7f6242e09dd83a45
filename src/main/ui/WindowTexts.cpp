/*
 * Puts Russian or English captions and hints on the controls of several windows, from one table
 * keyed by window name and control name. The compact source rows are expanded once into one row
 * per control and kept for the life of the program. Applying a language indexes the controls of
 * each given window by name, walks the rows of that window and sets each text in the way the
 * control's kind needs. The same setter, called without a text, is a dry run that finds rows with
 * no fitting control. Rows from another table can take the same path.
 */
#include "main/ui/WindowTexts.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QScrollArea>
#include <QTabWidget>
#include <QWidget>

#include <utility>

namespace {

using WindowTextProperty::Caption;
using WindowTextProperty::Hint;

// A text shared by several controls is one line listing them, separated by blanks.
struct SourceRow {
    // Compared as plain text with the keys of the window map that a caller passes in, so it must
    // be spelled exactly like the key. The window's own objectName plays no part. A row whose
    // window is not among the keys of a call is left out of that call.
    const char* window;
    // The names are objectName values, matched exactly and unique only within one window: Label1
    // stands under TForm7, TForm4 and TForm2 with three different texts. An empty string means the
    // window itself. One list may mix kinds, such as GroupBox13 with TabSheet111, because the kind
    // is looked at for each control on its own.
    const char* controls;
    // A row sets one property, so a control that needs both a caption and a hint takes two rows.
    // What Caption means depends on the target: the text of a label or button, the title of a
    // group box or window, or the tab text of a sheet.
    WindowTextProperty property;
    // Decoded with fromUtf8, while the window and control names are read as Latin-1. Saving this
    // source in another encoding would garble the Russian captions. Blanks at either end, as in
    // the captions of the main pages, belong to the text and are passed on untrimmed.
    const char* russian; // UTF-8
    // Decoded as UTF-8 as well. An empty text would not mean "leave as it is": the setter would
    // write it and blank the control. In buttons, group boxes and tab texts Qt reads a single
    // ampersand as a shortcut mark, so a text that has to show one must hold two.
    const char* english;
};

// clang-format off
const SourceRow kSourceRows[] = {
    // Texts that recur on several controls of the main window
    {"TForm7", "CheckBox57 CheckBox23 CheckBox26 CheckBox32 CheckBox45 CheckBox48 CheckBox61 CheckBox65 CheckBox69 CheckBox68 CheckBox70 CheckBox71 CheckBox72 CheckBox73 CheckBox74 CheckBox75 CheckBox76 CheckBox89 CheckBox90 CheckBox93 CheckBox98 CheckBox99 CheckBox102 CheckBox103", Caption, "Экспортировать только запчасти пренадлежащие группам", "Export only the parts belonging to the group"},
    {"TForm7", "CheckBox56 CheckBox19 CheckBox22 CheckBox25 CheckBox31 CheckBox41 CheckBox47 CheckBox59 CheckBox64 CheckBox88 CheckBox92 CheckBox97 CheckBox101 CheckBox107", Caption, "Создание списка с группированием по главном уровне", "Create a list with grouping on the main level"},
    {"TForm7", "Label70 Label80 Label81 Label82 Label83 Label84 Label85 Label86 Label87 Label88 Label94 Label95 Label97 Label96", Caption, "Обязательно укажите нужные позиции или все позиции", "Be sure to specify the needed position or all positions"},
    {"TForm7", "TabSheet4 TabSheet50 TabSheet26 TabSheet28 TabSheet34 TabSheet44 TabSheet48 TabSheet52 TabSheet54 TabSheet65 TabSheet68 TabSheet71 TabSheet76", Caption, "Товарные группы", "Product groups"},
    {"TForm7", "TabSheet58 TabSheet57 TabSheet55 TabSheet56 TabSheet59 TabSheet62 TabSheet63 TabSheet60 TabSheet61 TabSheet66 TabSheet72 TabSheet77", Caption, "Группы запчастей", "Parts groups"},
    {"TForm7", "CheckBox77 CheckBox78 CheckBox79 CheckBox80 CheckBox81 CheckBox82 CheckBox83 CheckBox84 CheckBox85 CheckBox91 CheckBox100 CheckBox104", Caption, "Сортировка по GA_ID", "Sort by GA_ID"},
    {"TForm7", "TabSheet5 TabSheet25 TabSheet27 TabSheet33 TabSheet45 TabSheet49 TabSheet51 TabSheet53 TabSheet64 TabSheet70 TabSheet75", Caption, "Бренды запчастей", "Brands of parts"},
    {"TForm7", "Label17 Label18 Label24 Label19 Label20 Label21 Label22 Label23 Label27 Label63", Caption, "Максимальное количество строк в [.csv] файле", "The maximum number of rows in the [.csv] file"},
    {"TForm7", "Label72 Label73 Label64 Label74 Label77 Label79 Label68 Label93 Label133", Caption, "Максимальное количество строк в [.csv] файле", "The maximum number of rows in [.csv] file"},
    {"TForm7", "CheckBox18 CheckBox21 CheckBox24 CheckBox30 CheckBox37 CheckBox40 CheckBox44 CheckBox51", Caption, "Экспортировать только выбранные бренды", "Export only selected brands"},
    {"TForm7", "RadioButton14 RadioButton17 RadioButton20 RadioButton23 RadioButton26 RadioButton29 RadioButton32", Caption, "Все типы авто", "All types of cars"},
    {"TForm7", "RadioButton15 RadioButton18 RadioButton21 RadioButton24 RadioButton27 RadioButton30 RadioButton33", Caption, "Легковые авто", "Passenger cars"},
    {"TForm7", "RadioButton16 RadioButton19 RadioButton22 RadioButton25 RadioButton28 RadioButton31 RadioButton34", Caption, "Грузовые авто", "Commercial cars"},
    {"TForm7", "TabSheet19 TabSheet88 TabSheet97 TabSheet82 TabSheet96", Caption, "Дополнительно", "Additionally"},
    {"TForm7", "Label99 Label98 Label103 Label105", Caption, "Название страницы", "Name of page"},
    {"TForm7", "CheckBox134 CheckBox136 CheckBox148 CheckBox149", Caption, "создавать keywords", "create keywords"},
    {"TForm7", "RadioButton38 RadioButton54 RadioButton56 RadioButton58", Caption, "свой текст", "my text"},
    {"TForm7", "Label153 Label158 Label170 Label194", Caption, "в файле должен быть список номеров ART_ID нужных вам запчастей", "in the file should be a list of numbers ART_ID of necessary for you parts"},
    {"TForm7", "CheckBox1 CheckBox3 CheckBox27", Caption, "Загружать включительно дополнительные данные", "Load including additional data"},
    {"TForm7", "TabSheet43 TabSheet47 TabSheet67", Caption, "Бренды авто", "Brands of cars"},
    {"TForm7", "Label155 Label169 Label193", Caption, "Создать список ART_ID согласного своего прайс листа", "Create a list of ART_ID according of price list"},
    {"TForm7", "CheckBox8 CheckBox34", Caption, "Конвертировать рисунки в другой графический формат", "Convert images to another graphics format"},
    {"TForm7", "Label89 Label91", Caption, "Установка и настройка программы", "Installing and configuring the program"},
    {"TForm7", "CheckBox126 CheckBox153", Caption, "Таблица для CRM OpenCart и других (для возможности импорта как csv-файл)", "Table for CRM OpenCart and other (to be able to import as csv-file)"},
    {"TForm7", "CheckBox5 CheckBox62", Caption, "Создавать значение HEX-имя рисунка для запчасти", "Creating value HEX-name image for spare parts"},
    {"TForm7", "SpeedButton111 SpeedButton112", Hint, "АРХИВИРОВАТЬ ПО ОТДЕЛЬНОСТИ УКАЗАННЫЕ ФАЙЛЫ (*.ZIP)", "ARCHIVED INDIVIDUALLY SPECIFIED FILES (*.ZIP)"},
    {"TForm7", "CheckBox119 CheckBox133", Caption, "Дополнительные данные (критерии) сохранить как отдельный файл", "Additional data (criteria) save as a separate file"},
    {"TForm7", "Label107 Label121", Caption, "Названия заголовков таблицы", "Names of the table header"},
    {"TForm7", "GroupBox13 TabSheet111", Caption, "Дополнительные данные для CRM OpenCart", "Additional data for CRM OpenCart"},
    {"TForm7", "Label148 Label147", Caption, "разделитель категорий", "separator categories"},
    {"TForm7", "CheckBox130 CheckBox159", Caption, "Добавить путь к рисунку", "Add path to the image"},
    {"TForm7", "Label150 Label166", Caption, "URL путь к папке рисунков", "URL path to the images"},
    {"TForm7", "RadioButton44 RadioButton47", Caption, "имя рисунка как ART_ID", "Name of image as ART_ID"},
    {"TForm7", "Label160 Label190", Caption, "Название групп в описание запчастей", "Title the groups in the part description"},
    {"TForm7", "CheckBox131 CheckBox135", Caption, "ЭКСПОРТИРОВАТЬ ТОЛЬКО УКАЗАННЫЕ АВТОМОБИЛИ", "EXPORT ONLY THESE CARS"},
    {"TForm7", "Label151 Label156", Caption, "в файле должен быть список номеров TYP_ID нужных вам автомобилей", "in the file should be a list of numbers TYP_ID of necessary for you cars"},
    {"TForm7", "Label152 Label157", Caption, "Скачать таблицу автомобилей для создания списка нужных TYP_ID", "Download the table of cars for create a list TYP_ID of cars"},
    {"TForm7", "CheckBox132 CheckBox138", Caption, "ЭКСПОРТИРОВАТЬ ТОЛЬКО УКАЗАННЫЕ ЗАПЧАСТИ", "EXPORT ONLY THESE PARTS"},
    {"TForm7", "Label154 Label159", Caption, "Скачать таблицу запчастей для создания списка нужных ART_ID", "Download the table of parts for create a list ART_ID of parts"},
    {"TForm7", "CheckBox141 CheckBox161", Caption, "Описание запчасти создавать в табличном html-формате", "Description of parts to create a table in html-format"},
    {"TForm7", "CheckBox139 CheckBox162", Caption, "Добавить колонку STATUS продукта (значение по умолчанию)", "Add STATUS column of the product (the default)"},
    {"TForm7", "CheckBox144 CheckBox163", Caption, "К названию запчасти добавить код запчасти и бренд", "Add to the name of spare parts the brand and number part"},
    {"TForm7", "CheckBox145 CheckBox164", Caption, "Добавлять штрих-код", "Add EAN"},

    // Main window, bottom strip Panel14 outside the pages
    {"TForm7", "Label78", Caption, "Проверить наличие новой версии программы", "Check for new version of program"},
    {"TForm7", "GroupBox2", Caption, "  Язык ...  ", "  Language ...  "},

    // Main window, captions of the main pages
    {"TForm7", "TabSheet1", Caption, "  Данные для экспорта  ", "  Export data  "},
    {"TForm7", "TabSheet2", Caption, "  Экспорт ...  ", "  Export ...  "},
    {"TForm7", "TabSheet7", Caption, "  Настройки  ", "  Settings  "},
    {"TForm7", "TabSheet21", Caption, "  Подготовка и/или конвертирование CSV файла ...  ", "  Preparation and/or convert a CSV file ...  "},
    {"TForm7", "TabSheet78", Caption, "  Создатель HTML сайта подбора запчастей  ", "  Creator of HTML site for selection of spare parts  "},

    // Page TabSheet1 (data for export), outside the option notebook
    {"TForm7", "GroupBox1", Caption, "  Список таблиц ...  ", "  list of Tables ...  "},
    {"TForm7", "SpeedButton343", Caption, "Общие настройки вида данных описания критериев и кросс кодов", "Edit the look of data for the criteria and cross-reference codes"},

    // Option page TableCars
    {"TForm7", "CheckBox2", Caption, "Легковые автомобили", "Passenger cars"},
    {"TForm7", "CheckBox4", Caption, "Грузовые и комерческие автомобили", "Trucks and commercial vehicles"},
    {"TForm7", "CheckBox177", Caption, "Добавить отдельно код двигателя", "Add separately Engine Code"},
    {"TForm7", "CheckBox178", Caption, "[да] - Значения в одну ячейку | [нет] - каждый код в отдельную ячейку", "[True] - All values in a single cell | [False] - each code in a single cell"},

    // Option page MainTableParts
    {"TForm7", "CheckBox172", Caption, "До названия запчасти добавить дополнительное название", "To title of spare part need to add additional name"},
    {"TForm7", "CheckBox154", Caption, "включительно кросс коды аналогов", "inclusive cross-reference of codes"},
    {"TForm7", "CheckBox171", Caption, "включительно цены от поставщиков", "inclusive prices from suppliers"},
    {"TForm7", "CheckBox155", Caption, "номера пользователя", "user number"},
    {"TForm7", "CheckBox156", Caption, "оригинальные номера", "original numbers"},
    {"TForm7", "CheckBox157", Caption, "не оригинальные номера", "not original numbers"},
    {"TForm7", "CheckBox158", Caption, "Добавить колонку ID ЗАПЧАСТИ (QVR_ART_ID) = SKU OpenCart", "Add Column ID PARTS (QVR_ART_ID) = SKU OpenCart"},
    {"TForm7", "CheckBox160", Caption, "Рисунок находится в папке с названием бренда", "Image are in a folder with the name of the brand"},
    {"TForm7", "RadioButton45", Caption, "Имя рисунка как HEX(бренд+пробел+код запчасти)", "Name of image as HEX(brand + space + number part)"},
    {"TForm7", "RadioButton46", Caption, "Имя рисунка как код запчасти", "Name of image as number part"},
    {"TForm7", "Label171", Caption, "Формат рисунка", "Picture format"},

    // Option page TablePartsCrossReference
    {"TForm7", "RadioButton3", Caption, "Экспорт таблицы кроссов в одну таблицу", "Export table of cross-reference into a single table"},
    {"TForm7", "RadioButton4", Caption, "Разделить данные на таблицы, и экспортировать только :", "Splitting the data on the tables, and export only :"},
    {"TForm7", "CheckBox9", Caption, "номера пользователя", "trade number"},
    {"TForm7", "CheckBox10", Caption, "оригинальные номера", "OE number"},
    {"TForm7", "CheckBox11", Caption, "неоригинальные номера", "non-OE number"},
    {"TForm7", "CheckBox43", Caption, "для кросс-кода создавать crossQVR_ART_ID", "for cross-codes build crossQVR_ART_ID"},
    {"TForm7", "CheckBox165", Caption, "добавить название запчасти", "add the name of the part"},

    // Option page LinkedTableParts
    {"TForm7", "CheckBox167", Caption, "Включать значения LA_ID", "Include values LA_ID"},
    {"TForm7", "Label196", Caption, "без значения LA_ID на выходе будет таблица связи ЗАПЧАСТЬ -> ТОВАРНАЯ ГРУППА", "without LA_ID on output will be a table connection of SPARE PART -> COMMODITY GROUPS"},

    // Option page TableUsedPartsForCars
    {"TForm7", "CheckBox7", Caption, "Для каждого бренда отдельный файл с названием бренда", "Export data for each brand in a separate file with the name brand"},
    {"TForm7", "TabSheet3", Caption, "Бренды авто", "Car brands"},
    {"TForm7", "TabSheet20", Caption, "Бренды запчастей", "Parts brands"},
    {"TForm7", "CheckBox12", Caption, "включительно технические данные автомобиля", "including technical data of the vehicle"},
    {"TForm7", "CheckBox13", Caption, "включительно критерии артикулов запчастей", "including the criteria for spare part"},
    {"TForm7", "CheckBox14", Caption, "включительно кросс коды аналогов", "including cross codes analogues"},
    {"TForm7", "CheckBox15", Caption, "номера пользователя", "with trade number"},
    {"TForm7", "CheckBox16", Caption, "оригинальные номера", "with OE number"},
    {"TForm7", "CheckBox17", Caption, "не оригинальные номера", "with non-OE number"},
    {"TForm7", "CheckBox46", Caption, "кросс коды размещать в одну ячейку / размещать в конце строки", "cross codes placed in a single cell / place in end of row"},
    {"TForm7", "CheckBox50", Caption, "включительно условия применения детали к автомобилю", "including details of the conditions of use to the car"},
    {"TForm7", "RadioButton7", Caption, "применяемость относительно автомобиля", "use, relative to the vehicle"},
    {"TForm7", "RadioButton8", Caption, "применяемость относительно запчасти", "use, relative to the spare parts"},
    {"TForm7", "CheckBox49", Caption, "включая артикулы для которых нет применения для указанных автомобилей", "including article for which there is no use for selected vehicles"},
    {"TForm7", "CheckBox105", Caption, "Таблица для CRM MAGENTO и других (для возможности импорта как csv-файл)", "Table for CRM MAGENTO and other (to be able to import as csv-file)"},
    {"TForm7", "CheckBox175", Caption, "включительно цены от поставщиков (в EUR)", "including prices from suppliers (in EUR)"},
    {"TForm7", "Label33", Caption, "Тип автомобилей", "Type of cars"},
    {"TForm7", "CheckBox127", Caption, "Цены подставлять из прайс-листа", "Take prices from the price list"},
    {"TForm7", "CheckBox128", Caption, "Добавить колонку ID ЗАПЧАСТИ (QVR_ART_ID)", "Add Column ID PARTS (QVR_ART_ID)"},
    {"TForm7", "CheckBox129", Caption, "Рисунок находится в папке с названием бренда", "Image are in a folder with the name of the brand"},
    {"TForm7", "RadioButton39", Caption, "Имя рисунка как HEX(бренд+пробел+код запчасти)", "Name of image as HEX(brand + space + number part)"},
    {"TForm7", "RadioButton40", Caption, "Имя рисунка как код запчасти", "Name of image as number part"},
    {"TForm7", "Label149", Caption, "Формат рисунка", "Picture format"},
    {"TForm7", "Label165", Caption, "Сообщение для продуктов которых нет в наличие на складе", "Message for products that are out of stock"},
    {"TForm7", "Label167", Caption, "Вычитать от запаса количество купленных продуктов", "Subtract the quantity of purchased products from stock"},
    {"TForm7", "Label172", Caption, "категория податкового класса", "category of tax class"},
    {"TForm7", "Label168", Caption, "Путь к прайс-листам", "Path to price lists"},
    {"TForm7", "Label173", Caption, "Название колонки ART_ID *", "Column name ART_ID *"},
    {"TForm7", "Label174", Caption, "Название колонки КОЛИЧЕСТВО", "Column name QUANTYTI"},
    {"TForm7", "Label175", Caption, "Название колонки ЦЕНА", "Column name PRICE"},
    {"TForm7", "Label177", Caption, "Название колонки ART_ID RELATED", "Column name ART_ID RELATED"},
    {"TForm7", "Label178", Caption, "Название колонки БРЕНД", "Column name BRAND"},
    {"TForm7", "Label179", Caption, "Название колонки КОД ЗАПЧАСТИ", "Column name NUMBER PART"},
    {"TForm7", "Label187", Caption, "Название колонки НАХОЖДЕНИЕ", "Column name LOCATION"},
    {"TForm7", "SpeedButton340", Caption, "Создать файл для импорта запчастей", "Create a file to import spare parts"},
    {"TForm7", "SpeedButton341", Caption, "Создать файл обновления цен и количества", "Create a file update of prices and quantity"},
    {"TForm7", "GroupBox14", Caption, "  Подключение прайс-листа  ", "  Connecting the price list  "},
    {"TForm7", "CheckBox166", Caption, "Таблица для CRM [TYP_ID в одну строку] (для возможности импорта как csv-файл)", "Table for CRM [TYP_ID in one row] (to be able to import as csv-file)"},
    {"TForm7", "CheckBox168", Caption, "Первая категория : \"Системная группа\" / \"Общая группа\"", "First category : \"System Group\" / \"General group\""},

    // Option page ExportImages
    {"TForm7", "CheckBox6", Caption, "Для каждого бренда отдельная папка с названием как :", "Export images for each brand in a separate folder with the name as :"},
    {"TForm7", "RadioButton1", Caption, "Имя рисунка как HEX(бренд+пробел+код запчасти), смотри документацию", "The name of the picture as HEX(brand +space+code parts advanced), see the documentation"},
    {"TForm7", "RadioButton2", Caption, "Имя рисунка как код запчасти (при условии экспорта рисунков в отдельные папки)", "The name of the picture as the code parts (provided, export images into separate folders)"},
    {"TForm7", "TabSheet6", Caption, "Настройка конвертации", "Setting up conversion"},
    {"TForm7", "Label30", Caption, "Путь к программе IrfanView", "Program path IrfanView"},
    {"TForm7", "Label31", Caption, "Нужный графический формат (выходной формат)", "The desired image format (output format)"},
    {"TForm7", "Label29", Caption, "Установить программу  IrfanView", "Install the program  IrfanView"},
    {"TForm7", "CheckBox29", Caption, "Экспорт всех рисунков артикула (включая дополнительные)", "Export all images for product (including extras)"},
    {"TForm7", "RadioButton9", Caption, "имя рисунка как ART_ID", "the name of the image as ART_ID"},
    {"TForm7", "CheckBox60", Caption, "экспорт рисунков только для указаного региона (страны)", "Export images only for the specified region (country)"},
    {"TForm7", "CheckBox173", Caption, "Стать на паузу при возникновении проблем с интернетом (для версии без рисунков)", "Embark on pause if you have problems with the Internet (for version withput images)"},
    {"TForm7", "TabSheet99", Caption, "  Экспорт отдельных рисунков  ", "  Export individual images  "},
    {"TForm7", "Label119", Caption, "Список нужных рисунков с указанным ART_ID", "List of images needed you with the specified ART_ID"},
    {"TForm7", "Label146", Caption, "Путь к папке экспорта тот же что и для обычного экспорта", "The path to the export folder the same as for a normal export"},
    {"TForm7", "SpeedButton173", Caption, "Добавить данные и удалить дубликаты", "Add data and remove duplicate data"},
    {"TForm7", "SpeedButton214", Caption, "Очистить список", "Clear List"},
    {"TForm7", "SpeedButton215", Caption, "Экспортировать", "Export"},
    {"TForm7", "CheckBox169", Caption, "Начать процесс конвертации изображений только после загрузки всех изображений", "Start process conversion of images only after loading all images"},

    // Option page TableSpecificationsParts
    {"TForm7", "CheckBox176", Caption, "добавить значение \"CODE_PARTS_USERNUMBER\"", "add value \"CODE_PARTS_USERNUMBER\""},

    // Option page ExportAdditional
    {"TForm7", "TabSheet35", Caption, "Рисунки логотипы", "Images logos"},
    {"TForm7", "TabSheet36", Caption, "Дополнительная информация артикула", "Additional Information article"},
    {"TForm7", "TabSheet37", Caption, "PDF файлы", "PDF file"},
    {"TForm7", "TabSheet38", Caption, "KBA / Mime / NUMBERPLATE модуль", "KBA / Mime / NUMBERPLATE module"},
    {"TForm7", "CheckBox33", Caption, "Експорт рисунков брендов", "Export images brands"},
    {"TForm7", "Label65", Caption, "настройка конвертации", "conversion settings"},
    {"TForm7", "CheckBox35", Caption, "Экспорт таблицы связи [QVR_ART_ID]=>[STR_ID]", "Export table connection [QVR_ART_ID]=>[STR_ID]"},
    {"TForm7", "CheckBox38", Caption, "привязка только к окончательной директории", "binding only to the final directory"},
    {"TForm7", "CheckBox36", Caption, "Экспорт таблицы связи [QVR_TYP_ID]=>[STR_ID]", "Export table connection [QVR_TYP_ID]=>[STR_ID]"},
    {"TForm7", "CheckBox39", Caption, "включая текстовые данные", "including text data"},
    {"TForm7", "CheckBox42", Caption, "Экспорт таблицы связи [QVR_TYP_ID]=>[QVR_ART_ID]", "Export table connection [QVR_TYP_ID]=>[QVR_ART_ID]"},
    {"TForm7", "CheckBox52", Caption, "Экспорт таблицы связи [QVR_ART_ID]=>[QVR_TYP_ID]=>[TERMS OF USE]", "Export table connection [QVR_ART_ID]=>[QVR_TYP_ID]=>[TERMS OF USE]"},
    {"TForm7", "CheckBox53", Caption, "Экспорт таблицы номеров KBA (Key number), for German", "Export table numbers KBA (Key number), for German"},
    {"TForm7", "CheckBox54", Caption, "Экспорт таблицы номеров Mime типов (Cartes Grises), for France", "Export table numbers Mime types (Cartes Grises), for France"},
    {"TForm7", "CheckBox55", Caption, "Экспорт таблицы номеров NumberPlate [NL], for Netherlands", "Export table numbers NumberPlate [NL], for Netherlands"},
    {"TForm7", "RadioButton10", Caption, "Название рисунка как название бренда", "Name of the picture as a brand name"},
    {"TForm7", "RadioButton11", Caption, "Название рисунка как ID бренда (SUP_ID)", "Name of the picture as brand ID (SUP_ID)"},
    {"TForm7", "CheckBox58", Caption, "Экспорт дополнительной информации артикула", "Export more information for spare parts"},
    {"TForm7", "CheckBox63", Caption, "Экспорт PDF-файлов для артикулов", "Export PDF-files for articles spare parts"},
    {"TForm7", "CheckBox66", Caption, "Для каждого бренда отдельная папка с названием бренда", "A separate folder for each brand with the name of the brand"},
    {"TForm7", "RadioButton12", Caption, "Имя файла как HEX(бренд+пробел+код запчасти расширенный)", "The name of the file as HEX(brand +space+code parts advanced)"},
    {"TForm7", "RadioButton13", Caption, "имя файла как ART_ID", "the name of the file as ART_ID"},
    {"TForm7", "CheckBox94", Caption, "Экспорт таблицы замены старого номера артикула на новый [NEW_ARTID]=[OLD_ARTID]", "Export table replacing the old part numbers on the new [NEW_ARTID]=[OLD_ARTID] "},
    {"TForm7", "CheckBox95", Caption, "Стать на паузу при возникновении проблем с интернетом", "Embark on pause if you have problems with the Internet"},
    {"TForm7", "CheckBox96", Caption, "Экспорт таблицы рекомендованных цен поставщиков базы запчастей", "Export table recommended prices from suppliers database spare parts"},
    {"TForm7", "CheckBox151", Caption, "Экспорт таблицы групп запчастей", "Export table groups of spare parts"},
    {"TForm7", "TabSheet108", Caption, "Таблица групп запчастей", "Table groups of spare parts"},
    {"TForm7", "CheckBox124", Caption, "Данные сохранять в отдельных колонках (название критерия и его значение)", "Data save in separate columns (criterion name and its value)"},
    {"TForm7", "CheckBox174", Caption, "Включительно название бренда и код запчасти", "Include the brand name and code parts"},

    // Option page EXPORT ONLY SPECIFIED CARS AND PARTS [additional filter]
    {"TForm7", "TabSheet101", Caption, "  ПОДКЛЮЧЕНИЕ СПИСКА НУЖНЫХ ДЛЯ ЭКСПОРТА  ", "  CONNECTING THE NEEDED LIST FOR EXPORT  "},
    {"TForm7", "TabSheet102", Caption, "  СОЗДАТЬ СПИСОК ART_ID НА ОСНОВЕ СВОЕЙ ТАБЛИЦЫ  ", "  CREATE A LIST OF ART_ID BASED ON YOUR OWN TABLE  "},
    {"TForm7", "Label180", Caption, "Путь к прайс-листам", "Path to price lists"},
    {"TForm7", "TabSheet105", Caption, "Названия колонок", "Column names"},
    {"TForm7", "TabSheet106", Caption, "Неизвестные бренды", "Unknown brands"},
    {"TForm7", "TabSheet110", Caption, "Идентификация брендов", "Identification of brands"},
    {"TForm7", "Label181", Caption, "Название колонки BRAND *", "Column name BRAND *"},
    {"TForm7", "Label164", Caption, "Название колонки КОД ЗАПЧАСТИ *", "Column name NUMBER PART *"},
    {"TForm7", "Label182", Caption, "Название колонки КОЛИЧЕСТВО", "Column name QUANTITY"},
    {"TForm7", "Label183", Caption, "Название колонки ЦЕНА", "Column name PRICE"},
    {"TForm7", "Label185", Caption, "Название колонки МЕСТОНАХОЖДЕНИЕ", "Column name LOCATION"},
    {"TForm7", "Label186", Caption, "* - обязательные колонки", "* - required columns"},
    {"TForm7", "TabSheet107", Caption, "Создание файлов", "Creating files"},
    {"TForm7", "TabSheet109", Caption, "Лог", "Log"},
    {"TForm7", "Label188", Caption, "Папка для сохранения", "Folder to save"},
    {"TForm7", "SpeedButton336", Caption, "Создать", "Create"},

    // Page TabSheet2 (export run)
    {"TForm7", "SpeedButton2", Hint, "Остановить процесс экспорта", "Stop the export process"},
    {"TForm7", "SpeedButton3", Hint, "Запуск процесса экспорта", "Start the export process"},
    {"TForm7", "Label1", Caption, "Данные локализации", "Localization data"},
    {"TForm7", "Label2", Caption, "Язык", "Language"},
    {"TForm7", "Label3", Caption, "Страна", "Country"},
    {"TForm7", "Label6", Caption, "Экспортируемая таблица", "Export Table"},
    {"TForm7", "Label8", Caption, "Нужное количество запросов к базе", "The right amount of database queries"},
    {"TForm7", "Label10", Caption, "Активный запрос", "Active request"},
    {"TForm7", "Label15", Caption, "Строк в запросе для экспорта", "Rows in a query to export"},
    {"TForm7", "Label12", Caption, "Экспортируемая строка таблицы", "Exported table row"},
    {"TForm7", "Label14", Caption, "Папка экспорта данных", "Folder to export data"},
    {"TForm7", "SpeedButton17", Hint, "Ручной выбор страны загрузки", "Manual selection of the country exporting"},
    {"TForm7", "CheckBox106", Caption, "Добавлять знак равно '=' перед текстовыми данными", "Add an equal sign '=' in front of text data"},
    {"TForm7", "StaticText5", Caption, "позволяет правильно отображать данные при просмотре данных в редакторе таблиц Excel (предотвращает искажение данных, таких как число на дату)", "makes it possible to correctly display the data when viewing the data in the table editor Excel (prevent distortion of data, such as the number on the date)"},
    {"TForm7", "CheckBox170", Caption, "Cохранить настройки для следующего запуска программы", "Save the settings for the next program start"},

    // Page TabSheet7 (settings)
    {"TForm7", "GroupBox11", Caption, "  Настройка подключения ...  ", "  Connection setup ...  "},
    {"TForm7", "GroupBox12", Caption, "  Настройка данных пользователя  ...  ", "  Configuring user data  ...  "},
    {"TForm7", "Label34", Caption, "ПУТЬ К ФАЙЛУ ИСТОЧНИКА ДАННЫХ (по умолчанию tof.dsn)", "Path to the data source file (by default tof.dsn)"},
    {"TForm7", "Label39", Caption, " драйвер", " driver"},
    {"TForm7", "Label40", Caption, " база", " database"},
    {"TForm7", "Label35", Caption, "Провайдер базы данных", "Database provider"},
    {"TForm7", "Label38", Caption, "Строка подключения", "The connection string"},
    {"TForm7", "Label41", Caption, "Название языка USS_LNG_ID", "Name of the language USS_LNG_ID"},
    {"TForm7", "Label42", Caption, "Название страны USS_COU_ID", "Country name USS_COU_ID"},
    {"TForm7", "SpeedButton38", Hint, "Тестирование соединения с базой запчастей", "Testing the connection to the database database spare parts"},
    {"TForm7", "SpeedButton37", Hint, "Создать строку подключения для тестирования", "Create a connection string to test"},
    {"TForm7", "SpeedButton39", Hint, "Сохранить настройки подключения к базе данных запчастей", "Save the settings to connect to the database spare parts"},
    {"TForm7", "GroupBox5", Caption, "  ПОМОЩЬ  ", "  HELP  "},

    // Page TabSheet21 (CSV preparation and database import)
    {"TForm7", "Label45", Caption, "Путь к файлам ...", "The file paths ..."},
    {"TForm7", "Label48", Caption, "Путь к папке выходных данных", "The path to the output folder"},
    {"TForm7", "TabSheet22", Caption, "Редактирование", "Editing"},
    {"TForm7", "TabSheet23", Caption, "SQL скрипт", "SQL script"},
    {"TForm7", "TabSheet24", Caption, "Помощь с импортом в базу данных", "Help for importing the database"},
    {"TForm7", "Label49", Caption, "Файл :", "File :"},
    {"TForm7", "Label50", Caption, "Строка :", "Row :"},
    {"TForm7", "Label51", Caption, "Процесс ...", "Process ..."},
    {"TForm7", "SpeedButton29", Caption, "Запустить процесс корректировки csv файла, [;=\"]=>[;\"]", "Start the adjustment process csv file, [;=\"]=>[;\"]"},
    {"TForm7", "Label54", Caption, "Ограничение названий полей", "Limiting the field names"},
    {"TForm7", "Label56", Caption, "Ограничение текстовых данных", "Limiting the text data"},
    {"TForm7", "CheckBox20", Caption, "Возможность вложенного запроса, пример :", "The possibility of a nested query, example :"},
    {"TForm7", "Label59", Caption, "максимальное количество вложений", "the maximum number of attachments"},
    {"TForm7", "StaticText1", Caption, "Создание базы данных. Создание таблиц.", "Creating a database. Creating Tables."},
    {"TForm7", "StaticText2", Caption, "Импорт таблиц в базу данных.", "Import tables in the database."},
    {"TForm7", "StaticText3", Caption, "Общий список SQL-запросов.", "A common list of SQL queries."},
    {"TForm7", "SpeedButton27", Caption, "Запустить процесс создания SQL дампа", "Start process of creating sql script"},
    {"TForm7", "SpeedButton53", Caption, "Создать подключение к базе данных >", "Create a connection to the database >"},
    {"TForm7", "TabSheet29", Caption, "Подключение к базе данных", "Connecting to a database"},
    {"TForm7", "TabSheet30", Caption, "Настройка подключения", "Configuring the connection"},
    {"TForm7", "TabSheet31", Caption, "Данные для импорта", "Data for import"},
    {"TForm7", "SpeedButton52", Caption, "< Назад", "< Back"},
    {"TForm7", "StaticText4", Caption, "Путь к данным тот же что и для папки выходных данных", "Path to the data the same as in the folder output"},
    {"TForm7", "Label55", Caption, "Сохранять данные в формате", "Save data in a format"},
    {"TForm7", "CheckBox28", Caption, "Игнорировать ошибки базы данных", "Ignore database errors"},
    {"TForm7", "CheckBox67", Caption, "Разделить SQL-скрипт на указанное количество INSERT", "Divide the SQL-script on a specified number of INSERT"},
    {"TForm7", "CheckBox86", Caption, "Записывать данные про ошибки в ImportSqlInDatabase.log", "Record data about errors in ImportSqlInDatabase.log"},
    {"TForm7", "CheckBox87", Caption, "Включать в отчет ошибочный SQL-запрос", "Include in the log of text false SQL-query"},
    {"TForm7", "SpeedButton162", Caption, "Запустить процесс конвертирования CSV в XLS", "Start the process of converting CSV to XLS"},
    {"TForm7", "CheckBox123", Caption, "Заменять символ \"возврат каретки\" на символ", "Replace character \"carriage return\" to the symbol"},

    // Page TabSheet78 (site creator)
    {"TForm7", "TabSheet83", Caption, "ВЫБОР АВТОМОБИЛЯ", "SELECTION OF CAR"},
    {"TForm7", "TabSheet84", Caption, "ВЫБОР ТОВАРНОЙ ГРУППЫ", "SELECTION OF COMMODITY GROUP"},
    {"TForm7", "TabSheet85", Caption, "ВЫБОР ЗАПЧАСТИ", "SELECTION OF SPARE PARTS"},
    {"TForm7", "TabSheet100", Caption, "ПОДКЛЮЧЕНИЕ СПИСКА НУЖНЫХ АВТОМОБИЛЕЙ И ЗАПЧАСТЕЙ (дополнительный фильтр) ", "CONNECTING THE NEEDED LIST OF CARS AND PARTS (additional filter)"},
    {"TForm7", "TabSheet86", Caption, "СОЗДАНИЕ САЙТА", "BUILD SITE"},
    {"TForm7", "TabSheet79", Caption, "Выбор бренда авто", "Choosing a brand of car"},
    {"TForm7", "TabSheet80", Caption, "Выбор модели авто", "Choosing a model of car"},
    {"TForm7", "TabSheet81", Caption, "Выбор типа авто", "Choosing a type of car"},
    {"TForm7", "RadioButton35", Caption, "Список в одну колонку", "List in one column"},
    {"TForm7", "RadioButton36", Caption, "Список в несколько колонок", "List in multiple columns"},
    {"TForm7", "Label100", Caption, "количество колонок", "Number of columns"},
    {"TForm7", "CheckBox108", Caption, "Добавлять логотипы брендов (название логотипа должно быть без дополнительных знаков, например : ASTONMARTIN.JPG)", "Add logo of brands (in name of logo should be no additional characters, example as : ASTONMARTIN.JPG)"},
    {"TForm7", "Label101", Caption, "путь к папке логотипов", "path to directory of logos"},
    {"TForm7", "Label102", Caption, "формат рисунка", "Image format"},
    {"TForm7", "Label112", Caption, "Модель автомобиля", "Model of car"},
    {"TForm7", "Label113", Caption, "От года выпуска", "From year ..."},
    {"TForm7", "Label114", Caption, "До года выпуска", "... to year"},
    {"TForm7", "Label104", Caption, "Показывать поля таблицы выбора типа авто", "Show fields table of selection of type of vehicle"},
    {"TForm7", "CheckBox109", Caption, "ТИП АВТОМОБИЛЯ", "TYPE OF CAR"},
    {"TForm7", "CheckBox110", Caption, "ГОД НАЧАЛА И ОКОНЧАНИЯ ВЫПУСКА", "YEAR BEGIN AND END OF RELEASE"},
    {"TForm7", "CheckBox111", Caption, "СМ. КУБ.", "CC"},
    {"TForm7", "CheckBox112", Caption, "ЛС", "HP"},
    {"TForm7", "CheckBox113", Caption, "кВТ", "kW"},
    {"TForm7", "CheckBox114", Caption, "ТИП КУЗОВА", "BODY TYPE"},
    {"TForm7", "CheckBox115", Caption, "ТЕХНИЧЕСКАЯ ИНФОРМАЦИЯ", "TECHNICAL INFORMATION"},
    {"TForm7", "Label125", Caption, "Тип автомобиля", "Type of car"},
    {"TForm7", "Label126", Caption, "От года выпуска", "From year release"},
    {"TForm7", "Label127", Caption, "До года выпуска", "To year release"},
    {"TForm7", "Label138", Caption, "Тип кузова", "Body type"},
    {"TForm7", "Label139", Caption, "Техническая информация", "Technical information"},
    {"TForm7", "TabSheet98", Caption, "Рисунок", "Image"},
    {"TForm7", "TabSheet103", Caption, "Страница КУПИТЬ ЗАПЧАСТЬ", "Page of BUY SPARE PARTS"},
    {"TForm7", "Label106", Caption, "Показывать таблицу выбора запчастей", "Show fields table of selection of spare parts"},
    {"TForm7", "CheckBox116", Caption, "НАЗВАНИЕ ЗАПЧАСТИ", "NAME OF PARTS"},
    {"TForm7", "CheckBox117", Caption, "БРЕНД ЗАПЧАСТИ", "BRAND OF PARTS"},
    {"TForm7", "CheckBox118", Caption, "КОД ЗАПЧАСТИ", "CODE OF PARTS"},
    {"TForm7", "CheckBox120", Caption, "ШТРИХ КОД", "EAN"},
    {"TForm7", "CheckBox121", Caption, "УСЛОВИЕ ПРИМЕНЕНИЯ ЗАПЧАСТИ К АВТОМОБИЛЮ", "TERMS OF USE SPARE PARTS FOR CAR"},
    {"TForm7", "CheckBox122", Caption, "ДОПОЛНИТЕЛЬНЫЕ ДАННЫЕ ЗАПЧАСТИ", "ADDITIONAL DATA FOR SPARE PARTS"},
    {"TForm7", "CheckBox137", Caption, "ПЕРЕХОД НА СТРАНИЦУ КУПИТЬ ЗАПЧАСТЬ", "GO TO PAGE BUY SPARE PARTS"},
    {"TForm7", "CheckBox125", Caption, "ПОКАЗЫВАТЬ МИНИ-РИСУНОК ЗАПЧАСТИ", "SHOW IMAGES FOR SPARE PARTS"},
    {"TForm7", "Label140", Caption, "Название запчасти", "Name of parts"},
    {"TForm7", "Label141", Caption, "Бренд запчасти", "Brand of parts"},
    {"TForm7", "Label142", Caption, "Код запчасти", "Code of parts"},
    {"TForm7", "Label143", Caption, "Штрих код", "EAN"},
    {"TForm7", "Label144", Caption, "Условие применения", "Terms of use"},
    {"TForm7", "Label145", Caption, "Информация", "Information"},
    {"TForm7", "Label108", Caption, "Сортировка по :", "Sort by :"},
    {"TForm7", "GroupBox7", Caption, "  Путь к папкам рисунков  ", "  path to the folder of images  "},
    {"TForm7", "Label130", Caption, "Муляж рисунка", "Image of default"},
    {"TForm7", "Label131", Caption, "формат рисунков", "Format of image"},
    {"TForm7", "Label110", Caption, "(название рисунков должно совпадать с ART_ID, например 1210021.jpg)", "(name of the images should be the same ART_ID, например 1210021.jpg)"},
    {"TForm7", "Label116", Caption, "ОТКРЫВАТЬ СТРАНИЦУ КОРЗИНЫ КАК :", "OPEN PAGE OF BASKET AS :"},
    {"TForm7", "Label115", Caption, "ССЫЛКА КУДА ОТПРАВЛЯТЬ ДАННЫЕ", "LINK FOR SEND DATA"},
    {"TForm7", "Label117", Caption, "ART_ID (индентификационный номер запчасти)", "+ ART_ID (identification number of parts)"},
    {"TForm7", "Label176", Caption, "Бренд запчасти", "+ Brand of part"},
    {"TForm7", "Label120", Caption, "Код запчасти", "+ Number part"},
    {"TForm7", "Label122", Caption, "HEX-код (Бренд запчасти + Код запчасти полный)", "+ HEX-code (Brand of parts + Full spare part code)"},
    {"TForm7", "Label109", Caption, "Charset web-страницы", "Charset web-page"},
    {"TForm7", "Label111", Caption, "Язык данных таблицы", "Language data table"},
    {"TForm7", "Label123", Caption, "Путь к файлу логотипа страниц", "The path to the file page logo"},
    {"TForm7", "Label128", Caption, "Названия заголовков переходов на главные страницы", "Name of link to go on the page"},
    {"TForm7", "Label129", Caption, "Переход на страницу выбора бренда авто", "Go to page select the brand of car"},
    {"TForm7", "Label134", Caption, "Переход на страницу выбора модели авто", "Go to page select the model of car"},
    {"TForm7", "Label137", Caption, "Переход на страницу выбора типа авто", "Go to page select the type of car"},
    {"TForm7", "Label118", Caption, "Переход до списка выбора торговой группы", "Go to page select list of the trade group"},
    {"TForm7", "Label124", Caption, "KEYWORDS для страниц", "KEYWORDS for pages"},
    {"TForm7", "GroupBox6", Caption, "  страница выбора бренда автомобиля  ", "  page select the brand of car  "},
    {"TForm7", "RadioButton37", Caption, "согласно списка брендов", "according to the list of brands"},
    {"TForm7", "GroupBox8", Caption, "  страница выбора модели автомобиля  ", "  page select the model of car  "},
    {"TForm7", "RadioButton53", Caption, "согласно списка моделей автомобилей", "according to a list of car models"},
    {"TForm7", "GroupBox9", Caption, "  страница выбора типа автомобиля  ", "  page select the type of car  "},
    {"TForm7", "RadioButton55", Caption, "согласно типа автомобиля", "according to the type of cars"},
    {"TForm7", "GroupBox10", Caption, "  страница выбора товарной групы  ", "  page select the commodity group  "},
    {"TForm7", "RadioButton57", Caption, "согласно списка товарных груп для выбраного типа автомобиля", "according to the list of commodity groups for the selected type of vehicle"},
    {"TForm7", "Label132", Caption, "ПАПКА ДЛЯ СОЗДАНИЯ САЙТА", "FOLDER FOR CREATE OF SITE"},
    {"TForm7", "Label135", Caption, "Название начальной страницы", "Name of the home page"},
    {"TForm7", "SpeedButton243", Caption, "СОЗДАТЬ САЙТ", "CREATE A WEBSITE"},

    // Export-country chooser TForm1
    {"TForm1", "", Caption, "Изменение страны экспорта данных", "Change the country to export data"},
    {"TForm1", "SpeedButton1", Caption, "Выбрать страну", "Select country"},
    {"TForm1", "StaticText1", Caption, "Группы стран ...", "Groups of countries ..."},
    {"TForm1", "StaticText2", Caption, "Общий список стран ...", "Common list of countries ..."},

    // Cell-look window TForm4
    {"TForm4", "TabSheet1", Caption, "  Настройка для критериев ...  ", "  Criteria setting  ...  "},
    {"TForm4", "RadioButton1", Caption, "По умолчанию", "by default"},
    {"TForm4", "Label1", Caption, "будет показано название критерия и его значение", "show the name of the criteria and its significance"},
    {"TForm4", "Label2", Caption, "разделитель между названием и значением керитерия будет набор символов [=>]", "divider between the name and the value is the character set [=>]"},
    {"TForm4", "Label3", Caption, "разделитель между строками будет символ CHR(10)", "divider between the rows is a symbol CHR(10)"},
    {"TForm4", "RadioButton2", Caption, "Согласно своих данных", "According to my data"},
    {"TForm4", "Label4", Caption, "разделитель названия и критерия", "separator for names and criteria"},
    {"TForm4", "Label5", Caption, "разделитель строк", "line separator"},
    {"TForm4", "Label16", Caption, "Текст", "Text"},
    {"TForm4", "Label15", Caption, "или код символа", "or the character code"},
    {"TForm4", "Label6", Caption, "добавить к началу текста", "add to the beginning of the text"},
    {"TForm4", "Label7", Caption, "добавить к концу текста", "add to the end of the text"},
    {"TForm4", "TabSheet2", Caption, "  Настройка для кросс-кодов ...  ", "  Cross-reference setting ...  "},
    {"TForm4", "RadioButton4", Caption, "По умолчанию", "by default"},
    {"TForm4", "Label14", Caption, "будет показано название бренда и его торговый номер", "show the name of the brand and its trade code"},
    {"TForm4", "Label13", Caption, "разделитель между названием бренда и торговым номером будет набор символов [=>]", "divider between the brand name and trade code is the character set [=>]"},
    {"TForm4", "Label12", Caption, "разделитель между строками будет символ CHR(10)", "divider between the rows is a symbol CHR(10)"},
    {"TForm4", "RadioButton3", Caption, "Согласно своих данных", "According to my data"},
    {"TForm4", "Label11", Caption, "разделитель бренда и его номера", "separator for brand and its trade code"},
    {"TForm4", "Label8", Caption, "разделитель строк", "line separator"},
    {"TForm4", "Label9", Caption, "Текст", "Text"},
    {"TForm4", "Label10", Caption, "или код символа", "or the character code"},
    {"TForm4", "Label18", Caption, "добавить к началу текста", "add to the beginning of the text"},
    {"TForm4", "Label17", Caption, "добавить к концу текста", "add to the end of the text"},

    // SQL editor window TForm2
    {"TForm2", "Label1", Caption, "Путь к папке сохранения запросов", "Path to folder saving sql-query"},
    {"TForm2", "SpeedButton4", Hint, "Запуск sql-запроса", "Run sql-query"},
    {"TForm2", "Label3", Caption, "Возвращаемое значение :", "The return value :"},
};
// clang-format on

QList<WindowTextRow> expandRows() {
    // Flattens the table in its own order. The source row with SpeedButton111 and SpeedButton112,
    // for example, becomes two rows that differ only in the control name. The order counts when a
    // control is named twice for the same property, because rows are applied from first to last
    // and the last text stays.
    QList<WindowTextRow> rows;
    for (const SourceRow& s : kSourceRows) {
        // SkipEmptyParts drops the pieces that doubled, leading or trailing blanks would give.
        // Without it such a piece would become a row with an empty control name, and the caption
        // meant for a control would also land in the title of the window.
        QStringList controls = QString::fromLatin1(s.controls).split(u' ', Qt::SkipEmptyParts);
        // With empty parts skipped, an empty string splits into no names at all, and the loop
        // below would lose the row. The one empty name added here keeps it, so the TForm1 row
        // without a control still yields exactly one row.
        if (controls.isEmpty())
            controls << QString(); // the window's own caption
        // Each name gets a complete row with both texts, so later code can handle a row without
        // knowing which other controls shared its source line.
        for (const QString& control : controls)
            rows.append({QString::fromLatin1(s.window), control, s.property, QString::fromUtf8(s.russian),
                         QString::fromUtf8(s.english)});
    }
    return rows;
}

// The controls of one window by name. Windows parented to this one (dialogs) keep their own names,
// so the search does not descend into them: "Label1" of the SQL editor is not "Label1" of the main window.
QHash<QString, QWidget*> controlsOf(QWidget* window) {
    // The map holds plain pointers taken at the time of the call and is good only while those
    // controls live. The callers here build it, use it and drop it within one call. A control
    // added to the window later is therefore found the next time the texts are applied.
    QHash<QString, QWidget*> byName;
    // The search goes down through all levels, which is needed because most controls sit on pages
    // inside tab widgets. It also returns what lies inside dialogs parented to this window, and
    // the parent walk below sorts those out.
    const QList<QWidget*> children = window->findChildren<QWidget*>();
    for (QWidget* w : children) {
        // When a name occurs twice in the window, the first control in search order keeps it and
        // the later ones get no text. The test looks at names already stored, not at names already
        // seen, so a dialog's control that comes up earlier does not take the name away from the
        // window's own.
        if (w->objectName().isEmpty() || byName.contains(w->objectName()))
            continue;
        bool inOtherWindow = false;
        // Starts at the control itself, so a dialog is left out along with its contents. It ends
        // at the given window without asking isWindow() there, since a top-level window would
        // answer yes and shut out all its controls. A Label1 in a dialog of the main window climbs
        // to the dialog and is dropped. A Label1 on a page climbs through the page and the tab
        // widgets to the window and is kept.
        for (QWidget* p = w; p && p != window; p = p->parentWidget()) {
            // isWindow() asks whether a widget is shown as a window of its own, not whether it has
            // a parent. That is what tells a dialog with a parent from a page embedded in this
            // window.
            if (p->isWindow()) {
                inOtherWindow = true;
                break;
            }
        }
        // Reached with false only when each step between the control and the window is an embedded
        // widget, so the map holds nothing that belongs to another window.
        if (!inOtherWindow)
            byName.insert(w->objectName(), w);
    }
    return byName;
}

// The tab widget whose page is w (or a scroll area holding w, for a long page), with the page's index.
std::pair<QTabWidget*, int> tabPageOf(QWidget* w) {
    // Stands for the widget that the tab widget knows as its page. That is the sheet itself,
    // unless a scroll area wraps it. In that case the walk below swaps in the area before it gets
    // to the tab widget.
    QWidget* page = w;
    // QTabWidget keeps its pages in an inner stacked widget, so the direct parent of a page is not
    // the tab widget and the parents have to be climbed. For a sheet in a scroll area the path is
    // sheet, viewport, scroll area, stacked widget, tab widget. At the third step page becomes the
    // area, and at the last one the index of the area is looked up.
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        // The nearest tab widget decides, even when it does not know the page. Climbing on to an
        // outer one could not help: a widget inside the inner tab widget is not itself a page of
        // the outer one.
        if (auto* tabs = qobject_cast<QTabWidget*>(p)) {
            // indexOf() gives -1 when the widget is not itself a page, which happens when it lies
            // deeper inside one.
            const int index = tabs->indexOf(page);
            // The pointer is set to null together with a negative index, so a non-null tab widget
            // comes with a usable index and a caller needs to test only the pointer. A widget that
            // lies deeper in a page thus fails, and the tab it happens to lie under is not
            // renamed.
            return {index >= 0 ? tabs : nullptr, index};
        }
        // The comparison is with w, so only an area whose direct content is the sheet counts. An
        // area that holds the sheet further down leaves page as it was. The swap is needed because
        // it was the area that was added to the tab widget, and looking for the sheet itself would
        // give -1.
        if (auto* area = qobject_cast<QScrollArea*>(p); area && area->widget() == w)
            page = area;
        // Ends the climb at the edge of the window, so a sheet in a dialog cannot be matched with
        // a tab widget of the window that owns the dialog. The test stands last in the loop, so a
        // parent that is itself a window is still examined before the climb stops.
        if (p->isWindow())
            break;
    }
    // No tab widget was met on the way up. The result has the same form as for a widget that is
    // not a page, so the caller handles both in one test.
    return {nullptr, -1};
}

// Sets the row's text on its control, or only checks that it could when text is null.
bool setRowText(QWidget* window, const QHash<QString, QWidget*>& controls, const WindowTextRow& row,
                const QString* text) {
    // value() gives a null pointer for a name that the map lacks, so one null test below covers a
    // missing control. The window needs its own case here because controlsOf() stores neither
    // unnamed widgets nor the window itself.
    QWidget* w = row.control.isEmpty() ? window : controls.value(row.control);
    if (!w)
        return false;
    // Hints come before the checks of the control's kind because any QWidget can carry a tool tip.
    // A Hint row therefore fits whenever its control exists. For a sheet name the tip goes on the
    // page widget, not on its tab.
    if (row.property == WindowTextProperty::Hint) {
        // The branches below repeat this pattern: write only when a text was given, and return the
        // same answer either way. That keeps the dry run and the real run in agreement about which
        // rows fit.
        if (text)
            w->setToolTip(*text);
        return true;
    }
    // A Caption row without a control name goes to the title bar. It is answered before the casts,
    // which look for controls inside a window and would not recognise the window itself as
    // something with a caption.
    if (row.control.isEmpty()) {
        if (text)
            w->setWindowTitle(*text);
        return true;
    }
    // Sheets are recognised by the start of their name, since a page is a plain widget without a
    // caption and its class does not give it away. The test stands before the casts, so a control
    // with such a name is handled as a tab page whatever its class, and fails if it is not one. A
    // page under another name would run through to the end and count as unfit.
    if (row.control.startsWith(u"TabSheet")) {
        // a sheet's caption is its tab's text
        auto [tabs, index] = tabPageOf(w);
        // The index is looked up on each call and not remembered, because inserting or removing a
        // tab would shift it. A hidden tab keeps its index, so its text is set as well and is
        // right when the tab appears.
        if (tabs && text)
            tabs->setTabText(index, *text);
        // The tab lookup alone decides, so a sheet that exists but is not a tab page is reported
        // in the same way as one that is absent.
        return tabs != nullptr;
    }
    // setText() replaces whatever the label shows, a pixmap included, so a Caption row must not
    // name a label that serves as a picture. In the default text format Qt also guesses from the
    // content whether a text is rich text, so a text holding HTML tags would be shown as markup.
    if (auto* label = qobject_cast<QLabel*>(w)) {
        if (text)
            label->setText(*text);
        return true;
    }
    // Check boxes, radio buttons, tool buttons and push buttons all derive from QAbstractButton,
    // so one cast covers them, and a control can change from one of these classes to another
    // without a change in the table. setText() leaves the checked state alone and emits no click,
    // so switching the language does not alter an option.
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        if (text)
            button->setText(*text);
        return true;
    }
    // A group box is not a QAbstractButton, even when it is checkable, and it calls its text a
    // title, so it needs a branch of its own.
    if (auto* group = qobject_cast<QGroupBox*>(w)) {
        if (text)
            group->setTitle(*text);
        return true;
    }
    // A control of another kind, such as a line edit, ends here and gives the same answer as an
    // absent one. Supporting a further kind means one more branch above in the same form: write
    // only when a text is given and return true in both cases.
    return false;
}

// Gives a row a readable name for the list of missing controls. The hint of SpeedButton2 in the
// main window becomes TForm7.SpeedButton2.Hint, and the title row of the country chooser becomes
// TForm1.Caption.
QString rowName(const WindowTextRow& row) {
    QString name = row.window;
    // For a row that means the window itself the middle part is left out together with its dot, so
    // the name does not contain two dots in a row.
    if (!row.control.isEmpty())
        name += u'.' + row.control;
    // The property is part of the name because a control may have a row for each. Its Caption row
    // can fail because of the control's kind while its Hint row still fits, and the list has to
    // tell the two apart.
    return name + (row.property == WindowTextProperty::Hint ? QStringLiteral(".Hint") : QStringLiteral(".Caption"));
}

} // namespace

const QList<WindowTextRow>& windowTextRows() {
    // Filled at the first call and reused afterwards, so the table is split and decoded once,
    // however often the language changes. The language guarantees that the initialisation happens
    // once even with several threads. The returned reference stays valid until the program ends,
    // and being const it does not let a caller change the rows for the others.
    static const QList<WindowTextRow> rows = expandRows();
    return rows;
}

void applyWindowTexts(WindowLanguage lang, const QHash<QString, QWidget*>& windows) {
    // Covers the table of this file only. Rows kept elsewhere need their own call of
    // applyWindowTextRows(), and the call made later wins where both name the same control and
    // property.
    applyWindowTextRows(windowTextRows(), lang, windows);
}

// Both texts come from the rows and not from what a control shows now, so switching back and forth
// loses nothing and applying the same language twice gives the same result. The other side of this
// is that a text which the program has put on a listed control in the meantime is overwritten at
// the next switch.
void applyWindowTextRows(const QList<WindowTextRow>& rows, WindowLanguage lang,
                         const QHash<QString, QWidget*>& windows) {
    // The iteration order of a QHash is not fixed, but that does no harm here. controlsOf() leaves
    // out the contents of other windows, so a main window and a dialog parented to it are each
    // written from their own rows, whichever comes first.
    for (auto it = windows.cbegin(); it != windows.cend(); ++it) {
        QWidget* window = it.value();
        // Allows a map entry whose window does not exist. Its rows are skipped and the remaining
        // windows still get their texts.
        if (!window)
            continue;
        // Indexed once per window, ahead of the rows, so that a row costs one hash lookup. Doing
        // this inside the loop would repeat the search of the whole widget tree, with its parent
        // walks, for several hundred rows of the main window.
        const QHash<QString, QWidget*> controls = controlsOf(window);
        for (const WindowTextRow& row : rows) {
            // The list mixes the rows of all windows, and the same control name occurs in more
            // than one. RadioButton1 names an image option in TForm7 and the default choice in
            // TForm4, so without this test a control would receive the text of another window.
            if (row.window != it.key())
                continue;
            // The Russian text is the first of the two and the English text the second. Both are
            // strings, so exchanging them would still compile and would show each language under
            // the other's button.
            const QString text = pickText(lang, row.russian, row.english);
            // The result is dropped on purpose of the loop: a row whose control is absent or of an
            // unfit kind is passed over, and the rows after it are still applied.
            // missingWindowTextControls() is the way to learn about such rows. Passing the address
            // of a local is enough, since the text is handed on before the call returns.
            setRowText(window, controls, row, &text);
        }
    }
}

// Works as a dry run over the table and changes nothing on the screen, so it can be called on a
// live window in either language. It reads the table of this file only, so rows that reach
// applyWindowTextRows() from elsewhere are not checked.
QStringList missingWindowTextControls(const QHash<QString, QWidget*>& windows) {
    QStringList missing;
    // The loop below follows the rows and not the windows, so the index of each window is kept
    // here for its next row. For the main window that means one search of the widget tree where
    // there would otherwise be hundreds.
    QHash<QString, QHash<QString, QWidget*>> controlsByWindow;
    for (const WindowTextRow& row : windowTextRows()) {
        // value() gives null both for a name that is not in the map and for a name mapped to null.
        // In both cases the rows of that window are skipped and not counted as missing, so an
        // empty result speaks only for the windows that were passed in.
        QWidget* window = windows.value(row.window);
        if (!window)
            continue;
        // Looked up afresh for each row and not carried over, because inserting the index of
        // another window may reorganise the hash and make an earlier iterator invalid.
        auto controls = controlsByWindow.find(row.window);
        // The first row of a window builds its index. insert() returns an iterator to the new
        // entry, so after this step controls points at the right index whether it was just made or
        // found.
        if (controls == controlsByWindow.end())
            controls = controlsByWindow.insert(row.window, controlsOf(window));
        // The null text makes setRowText() answer without writing. False covers an absent control
        // as well as one of an unfit kind, such as a sheet that is not a tab page, and the list
        // does not say which of the two it was.
        if (!setRowText(window, *controls, row, nullptr))
            missing << rowName(row);
    }
    // The names stand in table order. An empty list means that each row of the given windows has a
    // control able to take its text.
    return missing;
}
