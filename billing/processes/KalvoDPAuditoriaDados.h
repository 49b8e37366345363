// "Auditoria Dados Financeiro": for one office and date range runs the chosen consistency audits over the billing
// and financial data and lists every finding, grouped, on the "Auditorias" page; opening a finding shows the record
// it names and runs the audits again. Reads only.
#pragma once

#include "framework/modules/PowerParam.h"

#include <QDate>
#include <QString>
#include <vector>

class TnActionList;

// One finding.
struct TnAuditoriaFin {
    int TipoAuditoria = 0;
    QString Chave;     // the key of the offending record
    QString Descricao; // its name or description
    QString Doc;       // the document it was found in
};

// The findings of one group.
struct TnGrupoAuditorias {
    int Grupo = 0;
    std::vector<TnAuditoriaFin> Auditorias;
};

class TKalvoDPAuditoriaDados : public TnDMPowerParamTab
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);

    void DataModuleCreate() override;
    void Executar() override;

    const std::vector<TnGrupoAuditorias> &Grupos() const { return FGrupoAuditoriasArray; }
    // Whether the selection (the ticked values joined by ";") holds group n.
    static bool GrupoSelecionado(const QString &selecao, int grupo);

    // Opens the record of the grid's current finding (a double click, Ctrl+Enter), then runs the audits again.
    // A header row does nothing.
    Q_INVOKABLE void AbrirAuditoria();
    Q_INVOKABLE bool nDBGridKeyDown(int key, int shift, const QString &coluna);
    // 0xBBGGRR of the current row's background: light green for a group header.
    Q_INVOKABLE int nDBGridDrawColumnCell(bool selecionada);

  private:
    void MontarAuditorias();
    void CarregarGrade();

    QString FParAuditoria;
    QDate FParDataIni, FParDataFim;
    int FParCodigoEscrit = 0;
    std::vector<TnGrupoAuditorias> FGrupoAuditoriasArray;
};
