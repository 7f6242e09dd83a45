#pragma once

#include "run/ExportLog.h"

#include <QListWidget>

// ListBox1 of the Export tab as the export log; the newest line stays in view.
class ListBoxLog : public ExportLog {
public:
    explicit ListBoxLog(QListWidget* list) : m_list(list) {}
    void append(const QString& line) override {
        m_list->addItem(line);
        m_list->scrollToBottom();
    }
    void clear() override { m_list->clear(); }

private:
    QListWidget* m_list;
};
