// The fiscal module's services the finance modules call, over its tables (FiscalTables.cpp).
#include "framework/suite/FiscalServicos.h"

#include "framework/core/Dialogs.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"

namespace NFiscal
{

bool ChecarConfiguracaoEstabFis(int codigoEmpresa, int codigoEstab)
{
    return nDMSQLDataSet::PegarTemRegistro(QStringLiteral("CFGESTABFIS"),
                                           QStringLiteral("CODIGOEMPRESA = ? and CODIGOESTAB = ?"),
                                           {codigoEmpresa, codigoEstab});
}

QString SelecionarCstImposto(int tipoImposto)
{
    Nutildb::TnSQLResult r = Nutildb::AbrirSQL(
        QStringLiteral("select CODIGOCST, DESCRCST from CSTIMPOSTO where TIPOIMPOSTO = ? order by CODIGOCST"),
        {tipoImposto});
    QStringList codigos, linhas;
    for (r->First(); !r->Eof(); r->Next()) {
        codigos << r->Fields(0)->AsString().trimmed();
        linhas << codigos.last() + QStringLiteral(" - ") + r->Fields(1)->AsString().trimmed();
    }
    int escolhido = -1;
    if (!Ndialogs::nInputQueryListBox(QStringLiteral("Situação Tributária"), linhas, escolhido) || escolhido < 0 ||
        escolhido >= codigos.size())
        return QString();
    return codigos[escolhido];
}

QList<TnCampoISS> TnFisServicosISS::CriarCamposISS(int codigoEmpresa, int codigoEstab, int tipoRegistro)
{
    Nutildb::TnSQLResult r = Nutildb::AbrirSQL(
        QStringLiteral("select CODIGOCAMPO, DESCRCAMPO, OPCOES from CAMPOISS where CODIGOEMPRESA = ? and "
                       "CODIGOESTAB = ? and TIPOREGISTRO = ? order by CODIGOCAMPO"),
        {codigoEmpresa, codigoEstab, tipoRegistro});
    QList<TnCampoISS> campos;
    for (r->First(); !r->Eof(); r->Next())
        campos.append({r->Fields(0)->AsInteger(), r->Fields(1)->AsString().trimmed(),
                       r->Fields(2)->AsString().split(u';', Qt::SkipEmptyParts)});
    return campos;
}

std::optional<QList<TnValorISS>> TnFisServicosISS::PedirValoresISS(int, const QList<TnCampoISS> &campos,
                                                                   const QString &caption)
{
    QList<TnValorISS> valores;
    for (const TnCampoISS &c : campos) {
        QString escolhido;
        if (!Ndialogs::nInputQueryListBox(c.Descricao + caption, c.Valores, escolhido))
            return std::nullopt;
        valores.append({c.Codigo, escolhido});
    }
    return valores;
}

namespace
{
TnOpcaoLucro Opcao(const QString &tabela, const QString &coluna, int empresa, const QDate &data)
{
    Nutildb::TnSQLResult r =
        Nutildb::AbrirSQL(QStringLiteral("select %1, REGIMEAPURACAO from %2 where CODIGOEMPRESA = ? and DATAOPCAO <= ? "
                                         "order by DATAOPCAO desc")
                              .arg(coluna, tabela),
                          {empresa, data});
    TnOpcaoLucro o;
    r->First();
    if (r->Eof())
        return o;
    o.Existe = true;
    o.Apura = r->Fields(0)->AsString().trimmed() == QLatin1String("1");
    o.RegimeApuracao = r->Fields(1)->IsNull() ? 0 : r->Fields(1)->AsInteger();
    return o;
}
} // namespace

TnOpcaoLucro ControleLucroReal::ProcurarDataOpcao(const QDate &data) const
{
    return Opcao(QStringLiteral("OPCAOLUCROREAL"), QStringLiteral("APURALUCROREAL"), FEmpresa, data);
}

TnOpcaoLucro ControleLucroPresumido::ProcurarDataOpcao(const QDate &data) const
{
    return Opcao(QStringLiteral("OPCAOLUCROPRESUMIDO"), QStringLiteral("APURALUCROPRESUMIDO"), FEmpresa, data);
}

} // namespace NFiscal

namespace NFiscal
{

QList<TBlockCommand::TnComando> TnFisServicosRetidoDuplicataIntegracaoFin::GerarListaComandoPagamentoSaidaRetidos(
    const QList<TPagamentoDuplicataInfo> &pagamentos)
{
    QList<TBlockCommand::TnComando> r;
    for (const TPagamentoDuplicataInfo &p : pagamentos)
        r.append({QStringLiteral("insert into LCTOFISSAIRETIDOPAGAMENTO (CODIGOEMPRESA, CHAVELCTOFISSAI, CODIGOESTAB, "
                                 "CHAVEDUPLICATASAI, NUMEROPARCELA, SEQDUPLICATA) values (?, ?, ?, ?, ?, ?)"),
                  {p.CodigoEmpresa, p.ChaveLctoFisSai, p.CodigoEstab, p.ChaveDuplicataSai, p.NumeroParcela, p.Seq}});
    return r;
}

} // namespace NFiscal
