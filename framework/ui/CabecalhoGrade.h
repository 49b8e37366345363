// The column header of the windows' grids: a caption "Group|Column" is drawn on two levels, the group once above the
// neighbouring columns that share it and each column's own caption below; other captions take the header's height.
#pragma once

#include <QHeaderView>

class TnCabecalhoDoisNiveis : public QHeaderView
{
    Q_OBJECT
  public:
    // The group of a column's caption answered under this role (empty for a column without one).
    static constexpr int GrupoRole = Qt::UserRole + 71;
    // "Group|Column" split at the first "|": the group and the column's caption (no group: empty, the caption).
    static QPair<QString, QString> Dividir(const QString &caption);

    explicit TnCabecalhoDoisNiveis(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    // The group over a section, as drawn; empty when none.
    QString Grupo(int secao) const;
    // The visual span of the group over a section (first and last visual index).
    QPair<int, int> Faixa(int secao) const;

  protected:
    void paintSection(QPainter *painter, const QRect &rect, int secao) const override;

  private:
    bool TemGrupos() const;
};
