// The per-account balances read the daily totals (FPRCONTASALDO), which the transaction writes in the same database
// transaction as its cash entries; with cash-entry origins to leave out they read the cash entries themselves. Each
// source is read once, grouped by office and account; nothing here recomputes or writes a stored balance.
#include "financial/ledger/FprDPGerarSaldoContaIndividual.h"

#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/core/Registry.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/FilterInterval.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLText.h"
#include "framework/modules/DMClientDataSet.h"
#include "framework/modules/ParamComum.h"

#include <QHash>
#include <QSet>
#include <map>

namespace
{
const char *const kSaldoZero = "pImpContaSaldoZero";

struct TnContaPlano {
    int Codigo = 0;
    bool Sintetica = false;
    QString Classif, Descr;
    int Moeda = 0;
    int Modalidade = 0;
    int Escritorio = 0; // 0: the default plan
};

using Chave = std::pair<int, int>; // office, account

struct TnValor {
    Decimal Debito, Credito;
};

// Whether `classif` is `raiz` or lies below it.
bool Abaixo(const QString &classif, const QString &raiz)
{
    return classif == raiz || classif.startsWith(raiz + u'.');
}

// The accounts a list of codes and ranges names: a synthetic account stands for its subtree.
QList<TnContaPlano> ContasDaLista(const QList<TnContaPlano> &plano, const QString &lista)
{
    const Nutilinclusao::TnCondicaoSQL c = Nutilinclusao::FilterInterval(L("CODIGOCONTA"), lista);
    auto ds = Nutildb::AbrirSQL(L("select CODIGOCONTA from FPRCONTA where ") + c.sql, c.params);
    QSet<int> codigos;
    for (ds->First(); !ds->Eof(); ds->Next())
        codigos.insert(ds->FieldByName(L("CODIGOCONTA"))->AsInteger());
    QList<TnContaPlano> out;
    for (const TnContaPlano &p : plano)
        if (codigos.contains(p.Codigo))
            out << p;
    return out;
}

bool NaLista(const QList<TnContaPlano> &lista, const TnContaPlano &conta)
{
    for (const TnContaPlano &p : lista)
        if (p.Codigo == conta.Codigo || (p.Sintetica && Abaixo(conta.Classif, p.Classif)))
            return true;
    return false;
}
} // namespace

void TnFprDPGerarSaldoContaIndividual::DataModuleCreate()
{
    TnDMPowerParamGrid::DataModuleCreate();
    TnpqPowerParam &p = npqPowerParam();
    p.SetCaption(L("Gera saldo individual de contas"));
    // The balances of each office apart (2), or of the offices together (1).
    p.Add({.Alias = L("pQuebra"), .Caption = L("Saldo por Escritório"), .CtrlNameValues = L("Não=1;Sim=2")});
    p.Add({.Alias = L("pCODIGOESCRIT"), .ConsultMultSelect = true});
    nParamComum::AdicionarPeriodo(p, 0, 0, false);

    p.Add({.Alias = L("pGerarSaldoAnterior"),
           .Caption = L("Gerar saldo anterior das contas"),
           .Dicionario = L("DICSIMNAO")});
    p.Add({.Alias = L("pCodigoConta"), .ConsultMultSelect = true});
    p.Add({.Alias = L("pOmitirContaContabil"),
           .Caption = L("Omitir Conta Contábil"),
           .ConsultMultSelect = true,
           .Hint = L("Campo usado para escolher quais contas não quer que apareça no relatório")});
    p.Add({.Alias = L("pClassifConta"), .Caption = L("Classificação")});
    p.Add({.Alias = L("pOrigemLctoCaixa")});
    p.Add({.Alias = L("pMsgErro"), .ParType = npqptHidden});
    p.Add({.Alias = L("pEhRelMovCaixa"), .ParType = npqptHidden});
    p.Add({.Alias = L(kSaldoZero),
           .Caption = L("Imprimir Contas com Saldo Zero"),
           .Value = L("1"),
           .Dicionario = L("DICSIMNAO")});

    TnClientDataSet &ds = nClientDataSet();
    ds.AddField<TnIntegerField>(L("CodigoEscrit"));
    ds.AddField<TnIntegerField>(L("CodigoConta"));
    ds.AddField<TnStringField>(L("TipoConta"), 2);
    ds.AddField<TnStringField>(L("ClassifConta"), 30);
    ds.AddField<TnStringField>(L("DescrConta"), 500);
    ds.AddField<TnSmallIntField>(L("NaturSaldo"));
    for (const char *c : {"SaldoAnterior", "ValorCredito", "ValorDebito", "Saldo", "Movimento"})
        ds.AddField<TnFMTBCDField>(L(c), 6, 24);
    ds.CreateDataSet();
}

void TnFprDPGerarSaldoContaIndividual::ValidarDado()
{
    TnDMPowerParamGrid::ValidarDado();
    const auto data = [this](const char *alias) {
        const QDate d = Param(L(alias)).GetAsDate();
        return d.isValid() ? d : QDate();
    };
    FDataInicial = data("pDataInicial");
    FDataFinal = data("pDataFinal");
    FImprimirSaldoZero = Param(L(kSaldoZero)).GetAsString().trimmed() == L("1");
    FGerarSaldoAnterior = Param(L("pGerarSaldoAnterior")).GetAsString().trimmed() == L("1");
    FEscritorios = Param(L("pCODIGOESCRIT")).GetAsString().trimmed();
    FQuebra = Param(L("pQuebra")).GetAsIntegerDef(0);
    FOrigemLctoCaixa = Param(L("pOrigemLctoCaixa")).GetAsString().trimmed();
    FCodigoConta = Param(L("pCodigoConta")).GetAsString().trimmed();
    FOmitirCodigoConta = Param(L("pOmitirContaContabil")).GetAsString().trimmed();
    FClassifConta = Nutil::LimparString(Param(L("pClassifConta")).GetAsString());
    if (FDataInicial.isValid() && FDataFinal.isValid() && FDataFinal < FDataInicial)
        throw EnException(L("Data inicial informada é maior que data final, verifique!"));
}

void TnFprDPGerarSaldoContaIndividual::Executar()
{
    TnDMPowerParamGrid::Executar();
    TnClientDataSet &res = nClientDataSet();
    res.SetIndexFieldNames(QString());
    res.EmptyDataSet();
    FEhRelMovCaixa = Param(L("pEhRelMovCaixa")).GetAsString().trimmed() == L("1");
    FMsgErro.clear();
    Param(L("pMsgErro")).Clear();

    // The chart, in classification order (a synthetic account comes before the accounts below it).
    QList<TnContaPlano> plano;
    {
        auto ds = Nutildb::AbrirSQL(L("select CODIGOCONTA, TIPOCONTA, CLASSIFCONTA, DESCRCONTA, CODIGOMOEDA, "
                                      "MODALIDADECONTA, CODIGOESCRITORIO from FPRCONTA order by CLASSIFCONTA, "
                                      "CODIGOCONTA"));
        for (ds->First(); !ds->Eof(); ds->Next()) {
            TnContaPlano c;
            c.Codigo = ds->FieldByName(L("CODIGOCONTA"))->AsInteger();
            c.Sintetica = ds->FieldByName(L("TIPOCONTA"))->AsInteger() == 1;
            c.Classif = ds->FieldByName(L("CLASSIFCONTA"))->AsString().trimmed();
            c.Descr = ds->FieldByName(L("DESCRCONTA"))->AsString();
            c.Moeda = ds->FieldByName(L("CODIGOMOEDA"))->AsInteger();
            c.Modalidade = ds->FieldByName(L("MODALIDADECONTA"))->AsInteger();
            c.Escritorio = ds->FieldByName(L("CODIGOESCRITORIO"))->AsInteger();
            plano << c;
        }
    }
    // The natures of the nine groups.
    int natureza[10] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    {
        auto ds = Nutildb::AbrirSQL(L("select NATURGRUPO1, NATURGRUPO2, NATURGRUPO3, NATURGRUPO4, NATURGRUPO5, "
                                      "NATURGRUPO6, NATURGRUPO7, NATURGRUPO8, NATURGRUPO9 from FPRCFGCONTA"));
        ds->First();
        if (!ds->Eof())
            for (int g = 1; g <= 9; ++g)
                natureza[g] = ds->FieldByName(L("NATURGRUPO%1").arg(g))->AsInteger() < 0 ? -1 : 1;
    }
    const auto naturezaDe = [&natureza](const QString &classif) {
        const int g = classif.isEmpty() || !classif.at(0).isDigit() ? 1 : classif.at(0).digitValue();
        return g >= 1 && g <= 9 ? natureza[g] : 1;
    };

    // Accounts chosen by the filters, decided here over the chart (no user text reaches the SQL).
    const QList<TnContaPlano> incluir =
        FCodigoConta.isEmpty() ? QList<TnContaPlano>() : ContasDaLista(plano, FCodigoConta);
    const QList<TnContaPlano> omitir =
        FOmitirCodigoConta.isEmpty() ? QList<TnContaPlano>() : ContasDaLista(plano, FOmitirCodigoConta);
    QStringList prefixos;
    for (const QString &c : FClassifConta.split(u';', Qt::SkipEmptyParts))
        if (!c.trimmed().isEmpty())
            prefixos << c.trimmed();
    const auto escolhida = [&](const TnContaPlano &c) {
        if (!FCodigoConta.isEmpty() && !NaLista(incluir, c))
            return false;
        if (NaLista(omitir, c))
            return false;
        if (!prefixos.isEmpty()) {
            bool algum = false;
            for (const QString &p : prefixos)
                algum = algum || c.Classif.startsWith(p);
            if (!algum)
                return false;
        }
        return !FEhRelMovCaixa || c.Modalidade != 0;
    };

    // The quote of each currency: the latest on or before the final date (the latest of all without one).
    struct TnCotacao {
        QDate Data;
        Decimal Valor;
    };
    QHash<int, TnCotacao> cotacoes;
    QHash<int, QString> moedas;
    {
        auto ds = Nutildb::AbrirSQL(L("select CODIGOMOEDA, NOMEMOEDA from FPRMOEDA"));
        for (ds->First(); !ds->Eof(); ds->Next())
            moedas.insert(ds->FieldByName(L("CODIGOMOEDA"))->AsInteger(), ds->FieldByName(L("NOMEMOEDA"))->AsString());
        QString sql = L("select CODIGOMOEDA, DATACOTACAO, VALORCOTACAO from FPRCOTACAO");
        QVariantList params;
        if (FDataFinal.isValid()) {
            sql += L(" where DATACOTACAO <= ?");
            params << FDataFinal;
        }
        auto ct = Nutildb::AbrirSQL(sql + L(" order by CODIGOMOEDA, DATACOTACAO"), params);
        for (ct->First(); !ct->Eof(); ct->Next())
            cotacoes.insert(ct->FieldByName(L("CODIGOMOEDA"))->AsInteger(),
                            {nValor::AsDate(ct->FieldByName(L("DATACOTACAO"))->Value(), L("DATACOTACAO")),
                             nValor::AsDecimal(ct->FieldByName(L("VALORCOTACAO"))->Value(), L("VALORCOTACAO"))});
    }

    // Debits and credits per (office, account) between two dates; office 0 when the offices are summed together.
    const bool porEscritorio = FQuebra == 2;
    const auto ler = [&](const QDate &de, const QDate &ate, bool antes) {
        std::map<Chave, TnValor> valores;
        QStringList cond;
        QVariantList params;
        if (!FEscritorios.isEmpty()) {
            const Nutilinclusao::TnCondicaoSQL c = Nutilinclusao::FilterInterval(L("CA.CODIGOESCRIT"), FEscritorios);
            cond << c.sql;
            params << c.params;
        }
        if (de.isValid()) {
            cond << L("CA.DATACAIXA >= ?");
            params << de;
        }
        if (ate.isValid()) {
            cond << (antes ? L("CA.DATACAIXA < ?") : L("CA.DATACAIXA <= ?"));
            params << ate;
        }
        QString sql;
        if (FOrigemLctoCaixa.isEmpty()) {
            sql = L("select CA.CODIGOESCRIT, CA.CODIGOCONTA, ") + nSQLValor(L("sum(CA.VALORDEB)")) + L(" VALORDEB, ") +
                  nSQLValor(L("sum(CA.VALORCRED)")) + L(" VALORCRED from FPRCONTASALDO CA");
        } else {
            const Nutilinclusao::TnCondicaoSQL c =
                Nutilinclusao::FilterInterval(L("CA.ORIGEMLCTOCAIXA"), FOrigemLctoCaixa);
            cond << L("(CA.ORIGEMLCTOCAIXA is null or not ") + c.sql + L(")");
            params << c.params;
            sql = L("select CA.CODIGOESCRIT, CA.CODIGOCONTA, ") +
                  nSQLValor(L("sum(case when CA.TIPOMOVCAIXA = 1 then CA.VALORCAIXA else 0 end)")) + L(" VALORDEB, ") +
                  nSQLValor(L("sum(case when CA.TIPOMOVCAIXA = -1 then CA.VALORCAIXA else 0 end)")) +
                  L(" VALORCRED from FPRCAIXA CA");
        }
        if (!cond.isEmpty())
            sql += L(" where ") + cond.join(L(" and "));
        sql += L(" group by CA.CODIGOESCRIT, CA.CODIGOCONTA");
        auto ds = Nutildb::AbrirSQL(sql, params);
        for (ds->First(); !ds->Eof(); ds->Next()) {
            const int escrit = porEscritorio ? ds->FieldByName(L("CODIGOESCRIT"))->AsInteger() : 0;
            TnValor &v = valores[{escrit, ds->FieldByName(L("CODIGOCONTA"))->AsInteger()}];
            const QVariant deb = ds->FieldByName(L("VALORDEB"))->Value();
            const QVariant cred = ds->FieldByName(L("VALORCRED"))->Value();
            if (!nValor::IsNull(deb))
                v.Debito += nValor::AsDecimal(deb, L("VALORDEB"));
            if (!nValor::IsNull(cred))
                v.Credito += nValor::AsDecimal(cred, L("VALORCRED"));
        }
        return valores;
    };
    const std::map<Chave, TnValor> periodo = ler(FDataInicial, FDataFinal, false);
    // Without a first day nothing lies before the period: the opening balance is then 0.
    const std::map<Chave, TnValor> anterior =
        FGerarSaldoAnterior && FDataInicial.isValid() ? ler(QDate(), FDataInicial, true) : std::map<Chave, TnValor>();

    QList<int> escritorios;
    if (porEscritorio) {
        QString sql = L("select CODIGOESCRIT from ESCRITORIO");
        QVariantList params;
        if (!FEscritorios.isEmpty()) {
            const Nutilinclusao::TnCondicaoSQL c = Nutilinclusao::FilterInterval(L("CODIGOESCRIT"), FEscritorios);
            sql += L(" where ") + c.sql;
            params = c.params;
        }
        auto ds = Nutildb::AbrirSQL(sql + L(" order by CODIGOESCRIT"), params);
        for (ds->First(); !ds->Eof(); ds->Next())
            escritorios << ds->FieldByName(L("CODIGOESCRIT"))->AsInteger();
    } else {
        escritorios << 0;
    }

    QSet<int> avisadas;
    struct TnLinha {
        const TnContaPlano *Conta;
        Decimal Anterior, Debito, Credito, Movimento;
        bool Alimentada = false;
    };
    for (const int escrit : escritorios) {
        QList<TnLinha> linhas;
        for (const TnContaPlano &c : plano)
            if (c.Escritorio == 0 || escrit == 0 || c.Escritorio == escrit)
                linhas << TnLinha{&c, {}, {}, {}, {}, false};
        // The analytic accounts first; then each synthetic account sums the accounts below it.
        for (TnLinha &l : linhas) {
            const TnContaPlano &c = *l.Conta;
            if (c.Sintetica || !escolhida(c))
                continue;
            const int natur = naturezaDe(c.Classif);
            Decimal cotacao(1);
            if (c.Moeda != 0) {
                const auto it = cotacoes.constFind(c.Moeda);
                cotacao = it == cotacoes.cend() ? Decimal() : it->Valor;
                if (FDataFinal.isValid() && !avisadas.contains(c.Moeda) &&
                    (it == cotacoes.cend() || it->Data != FDataFinal)) {
                    avisadas.insert(c.Moeda);
                    const QString data = FDataFinal.toString(L("dd/MM/yyyy"));
                    FMsgErro += (FMsgErro.isEmpty() ? QString() : L("\n")) +
                                (it == cotacoes.cend()
                                     ? L("Não encontrada cotação para a moeda %1 - %2, na data de %3 . Valores "
                                         "convertidos como zero")
                                           .arg(c.Moeda)
                                           .arg(moedas.value(c.Moeda), data)
                                     : L("Não encontrada cotação para a moeda %1 - %2, na data de %3 . Conversão "
                                         "realizada conforme cotação da data de %4")
                                           .arg(c.Moeda)
                                           .arg(moedas.value(c.Moeda), data, it->Data.toString(L("dd/MM/yyyy"))));
                }
            }
            const auto p = periodo.find({escrit, c.Codigo});
            const auto a = anterior.find({escrit, c.Codigo});
            l.Debito = p == periodo.end() ? Decimal() : p->second.Debito * cotacao;
            l.Credito = p == periodo.end() ? Decimal() : p->second.Credito * cotacao;
            if (a != anterior.end())
                l.Anterior =
                    (natur > 0 ? a->second.Debito - a->second.Credito : a->second.Credito - a->second.Debito) * cotacao;
            const Decimal deb = Nutil::RoundValor(l.Debito, 2), cred = Nutil::RoundValor(l.Credito, 2);
            l.Movimento = natur > 0 ? deb - cred : cred - deb;
            l.Alimentada = FImprimirSaldoZero || !l.Debito.IsZero() || !l.Credito.IsZero() || !l.Anterior.IsZero();
        }
        for (int i = 0; i < linhas.size(); ++i) {
            TnLinha &s = linhas[i];
            if (!s.Conta->Sintetica)
                continue;
            for (int j = i + 1; j < linhas.size() && Abaixo(linhas[j].Conta->Classif, s.Conta->Classif); ++j) {
                const TnLinha &f = linhas[j];
                if (f.Conta->Sintetica || !f.Alimentada)
                    continue;
                s.Alimentada = true;
                s.Anterior += f.Anterior;
                s.Debito += f.Debito;
                s.Credito += f.Credito;
                s.Movimento += f.Movimento;
            }
        }
        for (const TnLinha &l : linhas) {
            if (!l.Alimentada)
                continue;
            res.AppendRecord(QVariantList{escrit, l.Conta->Codigo, l.Conta->Sintetica ? L("S") : QString(),
                                          l.Conta->Classif, l.Conta->Descr, naturezaDe(l.Conta->Classif),
                                          QVariant::fromValue(l.Anterior), QVariant::fromValue(l.Credito),
                                          QVariant::fromValue(l.Debito), QVariant::fromValue(l.Anterior + l.Movimento),
                                          QVariant::fromValue(l.Movimento)});
        }
    }

    if (!FMsgErro.trimmed().isEmpty())
        Param(L("pMsgErro")).SetAsString(FMsgErro);
    res.SetIndexFieldNames(L("DescrConta;CodigoConta"));
    res.First();
    for (const char *alias : {"pGerarSaldoAnterior", "pOrigemLctoCaixa", "pCODIGOESCRIT", "pClassifConta",
                              "pCodigoConta", "pDataInicial", "pDataFinal", "pEhRelMovCaixa"})
        Param(L(alias)).Clear();
}

KALVO_REGISTER_CLASS(TnFprDPGerarSaldoContaIndividual);
