// The column header of the windows' grids: a caption "Group|Column" is drawn on two levels, the group once above the
// neighbouring columns that share it and each column's own caption below; other captions take the header's height,
// and one its column is too narrow for (a stretched last column on a small screen) is wrapped onto two lines.
#pragma once

#include <QHeaderView>
#include <QStringList>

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
    // A section's caption as drawn, line by line: one line when it fits its section, else split at a space onto the
    // two lines that fit it best; one that fits neither way (a long word, a narrow column, a header with groups)
    // stays on one line, cut as the style cuts it.
    QStringList Linhas(int secao) const;

  protected:
    void paintSection(QPainter *painter, const QRect &rect, int secao) const override;

  private:
    bool TemGrupos() const;
    // The room a caption has in a section of `largura` pixels.
    int Espaco(int largura) const;
};
