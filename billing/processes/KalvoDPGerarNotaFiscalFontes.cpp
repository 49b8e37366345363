// Invoice generation: parameters into members and the source cursors, each table read once per run.
#include "billing/processes/KalvoDPGerarNotaFiscal.h"

#include "billing/model/KalvoMensagens.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/Fields.h"
#include "framework/data/FilterInterval.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"

#include <QSet>
#include <algorithm>
#include <limits>
#include <vector>

namespace
{

// Turns a column name into its position once per opened cursor, so that the row loops read by
// position. A name the select doesn't return raises an exception while the cursors are being
// opened, instead of leaving a bad position for a later read.
int Ix(const TnClientDataSet *ds, const char *coluna)
{
    const TnField *f = ds->FindField(L(coluna));
    if (!f)
        throw EnException(L("Coluna %1 não encontrada na leitura dos dados de faturamento.").arg(L(coluna)));
    return f->Index();
}

// Opens the select the first time, reruns it with new values afterwards.
void Abrir(TnClientDataSet *&cursor, const QString &sql, const QVariantList &params)
{
    // Comparing the SQL text decides between rerunning and rebuilding. A client range keeps the
    // same text with new values, so the cursor is only refreshed. A client list has one
    // placeholder per code, so lists of different lengths change the text and the cursor is
    // rebuilt.
    if (cursor && cursor->SourceSql() == sql)
        Nutildb::RefreshSQL(cursor, params);
    else {
        // The caller's pointer is passed by reference, and the old data set is released before the
        // pointer is overwritten. Any copy of the pointer kept elsewhere is stale after a rebuild.
        Nutildb::DestruirSQL(cursor);
        cursor = Nutildb::ExecutarSQL(sql, params);
    }
}

// The client of the generation: the finance person that is a client, with its
// default address's state and municipality.
const char *const kSelectCliente =
    "select C.CODIGOPESSOAFIN as CODIGOCLIENTE, P.NOME as RAZAOSOCIALCLIENTE, EN.SIGLAESTADO as SIGLAESTADO, "
    "M.CODIGOMUNIC as CODIGOMUNIC, P.INSCFEDERAL as INSCRFEDERAL, C.DATAINICIOATIVCLIENTE as DATAINICIOATIVCLIENTE, "
    "M.NOMEMUNIC as NOMEMUNIC "
    "from PESSOAFINCLIENTE C join PESSOAFINANCEIRO P on P.CODIGOPESSOAFIN = C.CODIGOPESSOAFIN "
    "left join PESSOAENDERECO PE on PE.CODIGOPESSOAFIN = C.CODIGOPESSOAFIN and PE.PADRAO = 1 "
    "left join ENDERECO EN on EN.CODIGOENDERECO = PE.CODIGOENDERECO "
    "left join MUNICIPIO M on M.CODIGOMUNICIPIO = EN.CODIGOMUNICIPIO "
    "where 1 = 1 ";

} // namespace

// Builds one extra condition for a where clause and appends its values to params. Placeholders are
// positional, so callers must add the fragments to the SQL in the order in which they collect the
// values. The fragment opens with " and ", so the query needs a condition before it, which is why
// some selects carry "1 = 1".
QString TKalvoDPGerarNotaFiscal::Filtro(const QString &texto, const QString &coluna, QVariantList &params)
{
    // A blank text means no restriction. The line feed is still returned because callers append
    // "order by" directly, and it would otherwise run into the preceding word or placeholder.
    if (texto.trimmed().isEmpty())
        return L("\n");
    // Strict: codes and ranges only, as bound values.
    const Nutilinclusao::TnCondicaoSQL c = Nutilinclusao::FilterInterval(coluna, texto);
    params += c.params;
    return L(" and ") + c.sql + L("\n");
}

// Fills the members that the loading methods below read, so it has to run before CarregarClientes
// and AbrirDadosOrigem. It doesn't set FDataEmissao, which must already hold its value because it
// is the default for the due date.
void TKalvoDPGerarNotaFiscal::LerParametrosGeracao()
{
    const auto inteiro = [this](const char *alias, int padrao) { return Param(L(alias)).GetAsIntegerDef(padrao); };
    const auto data = [this](const char *alias, const QDate &padrao) {
        const TnpqParamItem &p = Param(L(alias));
        return p.IsEmpty() ? padrao : p.GetAsDate();
    };
    // A switch left empty counts as on, and a filled one is on only when it holds 1. With 0 or 2
    // the corresponding charge is not generated.
    const auto simNao = [this](const char *alias) {
        const TnpqParamItem &p = Param(L(alias));
        return p.IsEmpty() || p.GetAsIntegerDef(0) == 1;
    };
    FCodigoEscrit = inteiro("pCodigoEscrit", 0);
    FSerie = Param(L("pSerie")).GetAsString().trimmed();
    FDataInicial = data("pDataInicial", Nutil::Date());
    FDataFinal = data("pDataFinal", Nutil::Date());
    FDataVcto = data("pDataVcto", FDataEmissao);
    FTextoCliente = Param(L("pCliente")).GetAsString();
    FTextoServico = Param(L("pServico")).GetAsString();
    // The value lists are emptied first because Filtro appends. On a second call the old values
    // would stay in front and no longer match the placeholders.
    FClienteParams.clear();
    FServicoParams.clear();
    FCliente = Filtro(FTextoCliente, L("CODIGOCLIENTE"), FClienteParams);
    FServico = Filtro(FTextoServico, L("CODIGOSERVICOESCRIT"), FServicoParams);
    // The SF. versions differ from FCliente and FServico only in the column name. Their values
    // come from the same two texts and are already in FClienteParams and FServicoParams, so this
    // list is dropped.
    QVariantList descarte;
    FClienteServicoFixo = Filtro(FTextoCliente, L("SF.CODIGOCLIENTE"), descarte);
    FServicoServicoFixo = Filtro(FTextoServico, L("SF.CODIGOSERVICOESCRIT"), descarte);
    // The invoices' observation keeps its lines, each ending in LF alone (a CR or a Unicode separator pasted in would
    // split or hide a line where the invoice is shown); the parameter refuses any other control character.
    FObservacao = Param(L("pObservacao")).GetAsString().replace(L("\r\n"), L("\n"));
    // The CR LF pairs were reduced to one LF before this loop. Replacing character by character
    // from the start would turn each pair into two line feeds and add a blank line to the
    // observation.
    for (QChar &c : FObservacao)
        if (Nutil::EhQuebraLinha(c))
            c = u'\n';
    FPeriodoBase = Param(L("pPeriodoBase")).GetAsString();
    FFormaPgto = inteiro("pFormaPgto", 1);
    FDesconsidDataVcto = inteiro("pDesconsidDataVcto", 1);
    // One code each; a list of several is not a single number.
    FCodigoCaixaConta = inteiro("pCodigoCaixaConta", 0);
    FCodigoCaixaPlano = inteiro("pCodigoCaixaPlano", 0);
    FOrdenacao = inteiro("pOrdenacao", 1);
    FOrdenaServicoEscrit = inteiro("pOrdenaServicoEscrit", 1);
    FHBCodigoServicoEscrit = inteiro("pHBCodigoServicoEscrit", 0);
    FPorcentagemHB = Param(L("pPorcentagem")).GetAsDecimal();
    // A presumed run switches all three charges off whatever the parameters say, and
    // AbrirDadosOrigem then skips the queries for fixed and variable services.
    if (FPresumido) {
        FGerarValorServicoFixo = FGerarValoresServicoVariavel = FGerarHonorarioBalanco = false;
    } else {
        FGerarValorServicoFixo = simNao("pGerarValorServicoFixo");
        FGerarValoresServicoVariavel = simNao("pGerarValoresServicoVariavel");
        FGerarHonorarioBalanco = simNao("pHonorarioBalanco");
    }
    IncProgressoTotal();
}

// Loads the clients of the run and, when the system option asks for it, pairs each one with the
// other clients of the same company root. It needs FTextoCliente from LerParametrosGeracao and
// must come before DividirClientesEmPartes, which reads both curCliente and the pairs.
void TKalvoDPGerarNotaFiscal::CarregarClientes()
{
    QVariantList params;
    const QString sql = L(kSelectCliente) + Filtro(FTextoCliente, L("C.CODIGOPESSOAFIN"), params) +
                        L("order by P.INSCFEDERAL, C.CODIGOPESSOAFIN");
    Abrir(curCliente, sql, params);
    ixCliente.CodigoCliente = Ix(curCliente, "CODIGOCLIENTE");
    ixCliente.RazaoSocialCliente = Ix(curCliente, "RAZAOSOCIALCLIENTE");
    ixCliente.SiglaEstado = Ix(curCliente, "SIGLAESTADO");
    ixCliente.CodigoMunic = Ix(curCliente, "CODIGOMUNIC");
    ixCliente.InscrFederal = Ix(curCliente, "INSCRFEDERAL");
    ixCliente.DataInicioAtivCliente = Ix(curCliente, "DATAINICIOATIVCLIENTE");
    ixCliente.NomeMunic = Ix(curCliente, "NOMEMUNIC");

    const QVariant ret = nDMSQLDataSet::PegarValorCampo(L("OPCAOSISTEMA"), L("RETENCOESFIN"), QString());
    // Joining is off when the option is null, blank or 2, and on for any other content. Text that
    // isn't a number converts to 0, which differs from 2 and therefore also turns joining on.
    FJuntarMatrizFilial = !nValor::IsNull(ret) && !nValor::AsString(ret).trimmed().isEmpty() &&
                          nValor::AsString(ret).trimmed().toInt() != 2;
    FClientesPorRaiz.clear();
    // cdsMatrizFilial is not emptied on this path, so its rows mean something only while
    // FJuntarMatrizFilial is true. Test the flag before looking up a pair, as
    // DividirClientesEmPartes does.
    if (!FJuntarMatrizFilial) {
        Nutildb::DestruirSQL(curClienteOld);
        curCliente->SetIndexFieldNames(L("CODIGOCLIENTE"));
        return;
    }
    // The destructor sets the client index on every way out, an exception included. Both branches
    // of this method therefore leave curCliente indexed by CODIGOCLIENTE.
    struct TnIndice {
        TnClientDataSet *c;
        ~TnIndice() { c->SetIndexFieldNames(L("CODIGOCLIENTE")); }
    } indice{curCliente};
    // This select ignores the client filter on purpose of the pairing: a branch outside the run
    // must still be found. The first ten characters are the root of a punctuated company number,
    // so 12.345.678/0001-00 gives 12.345.678, and the left(10) further down has to keep the same
    // length.
    Abrir(curClienteOld,
          L("select C.CODIGOPESSOAFIN as CODIGOCLIENTE, substr(P.INSCFEDERAL, 1, 10) as INSCRFEDERAL "
            "from PESSOAFINCLIENTE C join PESSOAFINANCEIRO P on P.CODIGOPESSOAFIN = C.CODIGOPESSOAFIN "
            "where P.TIPOINSCFEDERAL = 2 order by 2, 1"),
          {});
    Nutildb::EmptyDataSetCDS(&cdsMatrizFilial);
    // Every client registered by company number, by its root, in root and code order.
    const int ixOldCliente = Ix(curClienteOld, "CODIGOCLIENTE"), ixOldRaiz = Ix(curClienteOld, "INSCRFEDERAL");
    // Grouping by root first means one pass over each cursor, with a hash lookup per client,
    // instead of comparing every client of the run with every registered one.
    QHash<QString, QList<int>> porRaiz;
    for (curClienteOld->First(); !curClienteOld->Eof(); curClienteOld->Next())
        porRaiz[ValorTexto(curClienteOld, ixOldRaiz)].append(ValorInt(curClienteOld, ixOldCliente));
    for (curCliente->First(); !curCliente->Eof(); curCliente->Next()) {
        const QString raiz = ValorTexto(curCliente, ixCliente.InscrFederal).left(10);
        const int cliente = ValorInt(curCliente, ixCliente.CodigoCliente);
        const auto it = porRaiz.constFind(raiz);
        // The test for an empty root matters: clients without a registration number would
        // otherwise all count as branches of one company.
        if (raiz.isEmpty() || it == porRaiz.constEnd())
            continue;
        // Pairs start from clients of the run only. If 10, 20 and 30 share a root and the run
        // holds just 10, the rows are (10, 20) and (10, 30). The reverse pairs appear only when 20
        // and 30 are in the run too.
        for (int outro : *it)
            if (outro != cliente)
                cdsMatrizFilial.AppendRow({cliente, outro});
    }
}

// Narrows the user's client filter to the current part, FParte, and never replaces it. A default
// part, with no range and no codes, adds nothing, so the query covers the whole run. As in Filtro,
// the values must be collected in the order of the SQL text.
QString TKalvoDPGerarNotaFiscal::FiltroClientes(const QString &coluna, QVariantList &params) const
{
    QString sql = Filtro(FTextoCliente, coluna, params);
    if (FParte.faixa) {
        sql += L(" and %1 between ? and ?\n").arg(coluna);
        params << FParte.de << FParte.ate;
    } else if (!FParte.codigos.isEmpty()) {
        QStringList marcas;
        // One placeholder is written per code. Codes 7 and 9 on SF.CODIGOCLIENTE give " and
        // SF.CODIGOCLIENTE in (?,?)" and append 7 and 9 to params.
        for (int c : FParte.codigos) {
            marcas << L("?");
            params << c;
        }
        sql += L(" and %1 in (%2)\n").arg(coluna, marcas.join(u','));
    }
    return sql;
}

// Splits a large run into client groups that FiltroClientes can apply one at a time, while clients
// of the run that share a company root stay in the same part. It returns a single unrestricted
// part when the run must not or need not be split, so the result is never empty.
QList<TKalvoDPGerarNotaFiscal::TnParteClientes> TKalvoDPGerarNotaFiscal::DividirClientesEmPartes()
{
    // A report run shows the whole run; a presumed run bills the list it was given; the balance fee refuses the
    // run when the fee service is among the services of any client.
    if (!FEhProcesso || FPresumido || FGerarHonorarioBalanco || FClientesPorParte <= 0 || !curCliente ||
        curCliente->RecordCount() <= FClientesPorParte)
        return {TnParteClientes{}};

    // The clients in the order their invoices are numbered (DividirNotas: by code, or by the name as an item
    // keeps it and then by code).
    struct TnCliente {
        int codigo;
        QVariant nome;
        QString raiz; // company root shared with other clients of the run, else empty
    };
    // Any ordering other than 1 goes by name. Consecutive names don't have consecutive codes, so
    // such a part can't be described as a code range and has to list its clients.
    const bool porNome = FOrdenacao != 1;
    std::vector<TnCliente> clientes;
    clientes.reserve(size_t(curCliente->RecordCount()));
    QHash<QString, int> restantes; // clients of each shared root not yet placed in a part
    for (curCliente->First(); !curCliente->Eof(); curCliente->Next()) {
        TnCliente c{ValorInt(curCliente, ixCliente.CodigoCliente), QVariant(), QString()};
        if (porNome)
            c.nome = ValorTexto(curCliente, ixCliente.RazaoSocialCliente).left(50);
        // cdsMatrizFilial also holds pairs with branches that the client filter left out. If only
        // one client of a root is in the run, its count stays at 1 and the loop below never treats
        // that root as open.
        if (FJuntarMatrizFilial && cdsMatrizFilial.FindKey({c.codigo})) {
            c.raiz = ValorTexto(curCliente, ixCliente.InscrFederal).left(10);
            ++restantes[c.raiz];
        }
        clientes.push_back(std::move(c));
    }
    // The code breaks ties between equal names, which keeps the order of the parts the same from
    // one run to the next. By code the names are left null and aren't compared.
    std::stable_sort(clientes.begin(), clientes.end(), [porNome](const TnCliente &a, const TnCliente &b) {
        if (porNome)
            if (const int n = nValor::Comparar(a.nome, b.nome); n != 0)
                return n < 0;
        return a.codigo < b.codigo;
    });

    // Parts of about FClientesPorParte clients, cut only where no company root is open. By code a part is the
    // range up to its last client (the first from the lowest code, the last to the highest): every code is in
    // one part. By name a part lists its clients.
    QList<TnParteClientes> partes;
    TnParteClientes parte;
    parte.faixa = !porNome;
    parte.de = std::numeric_limits<int>::min();
    // abertas counts the roots that have a client placed in the current part and at least one more
    // to come. A cut is allowed only at zero.
    int abertas = 0, naParte = 0;
    QSet<QString> vistas;
    for (size_t i = 0; i < clientes.size(); ++i) {
        const TnCliente &c = clientes[i];
        // With three clients of one root, the first finds a count of 3 and opens the root, the
        // second finds 2 and changes nothing, and the third finds 1 and closes it. The count is
        // lowered after the test, so 1 always means that this is the last client of the root.
        if (!c.raiz.isEmpty()) {
            int &r = restantes[c.raiz];
            if (!vistas.contains(c.raiz)) {
                vistas.insert(c.raiz);
                if (r > 1)
                    ++abertas;
            } else if (r == 1) {
                --abertas;
            }
            --r;
        }
        ++naParte;
        if (parte.faixa)
            parte.ate = c.codigo;
        else
            parte.codigos.append(c.codigo);
        // With a size of 2, clients 1 to 5, and 2 and 4 sharing a root, the size is reached at
        // client 2 but the open root delays the cut until after 4. The parts become "up to 4" and
        // "from 5". Requiring a further client means that the part appended after the loop is
        // never empty.
        if (naParte >= FClientesPorParte && abertas == 0 && i + 1 < clientes.size()) {
            partes.append(parte);
            parte = TnParteClientes{};
            parte.faixa = !porNome;
            // The next range starts right after the last code, not at the next client, so no code
            // falls between two parts: after 4, with 9 next, it starts at 5. The addition can't
            // overflow because codes ascend and a client still follows. Parts by name don't use
            // this field.
            parte.de = c.codigo + 1;
            naParte = 0;
        }
    }
    if (parte.faixa)
        parte.ate = std::numeric_limits<int>::max();
    partes.append(parte);
    return partes;
}

// Opens the cursors of the current part and returns false when there is nothing to bill. In that
// case the contracts, services and exceptions haven't been opened for this part, so the caller
// must not go on. The office comes first because its detail mode decides the order of the variable
// services, and its state and options drive the IBPT rates.
bool TKalvoDPGerarNotaFiscal::AbrirDadosOrigem()
{
    // The office: configuration, establishment and tax-transparency templates.
    Abrir(
        curEscritorio,
        L("select CFG.CODIGOESCRIT, CFG.ALIQIRRF, CFG.CODIGOIMPOSTOIRRF, CFG.VARIACAOIMPOSTOIRRF, CFG.ALIQCSLL, "
          "CFG.CODIGOIMPOSTOCSLL, CFG.VARIACAOIMPOSTOCSLL, CFG.ALIQPIS, CFG.CODIGOIMPOSTOPIS, CFG.VARIACAOIMPOSTOPIS, "
          "CFG.ALIQCOFINS, CFG.CODIGOIMPOSTOCOFINS, CFG.VARIACAOIMPOSTOCOFINS, CFG.ALIQINSS, CFG.CODIGOIMPOSTOINSS, "
          "CFG.VARIACAOIMPOSTOINSS, CFG.ALIQISS, CFG.CODIGOIMPOSTOISS, CFG.VARIACAOIMPOSTOISS, "
          "CFG.CODIGOIMPOSTOPISCOFINSCSLL, CFG.VARIACAOIMPOSTOPISCOFINSCSLL, CFG.LIMITEPISCONFINSCSLL, "
          "CFG.VALORMINIMOIMPFEDERAL, CFG.VALORMINIMOINSS, CFG.CONTABILIZA, CFG.DETALHASERVICOSNF, "
          "CFG.NATUREZAOPERACAO, CFG.REGIMEESPECIALTRIBUTACAO, CFG.OPTANTESIMPLESNACIONAL, "
          "CFG.INCENTIVADORCULTURAL, CFG.SITUACAOTRIBUTARIAIPM, CFG.LEITRANSPITEMNS, CFG.VALORLIQUIDOTRANSP, "
          "E.SIGLAESTADO, E.CODIGOMUNIC, E.CODIGOATIVFEDERAL, E.NOMEESTAB, E.CODIGOTABFERIADO, "
          "CFG.USALEITRANSPARENCIA, LT.DESCRLEITRANSP, CFG.CODIGOLEITRANSP, CFG.USAALIQUOTAPADRAOTRANSP, "
          "CFG.ALIQUOTAPADRAOTRANSP, CFG.CODIGOSERVICOIBPT, LS.DESCRSERVICOIBPT "
          "from CFGESCRITORIO CFG join ESCRITORIO ES on ES.CODIGOESCRIT = CFG.CODIGOESCRIT "
          "left join LEITRANSPARENCIA LT on LT.CODIGOLEITRANSP = CFG.CODIGOLEITRANSP "
          "left join LEITRANSPSERVICO LS on LS.CODIGOSERVICOIBPT = CFG.CODIGOSERVICOIBPT "
          "left join ESTAB E on E.CODIGOEMPRESA = ES.CODIGOEMPRESA and E.CODIGOESTAB = ES.CODIGOESTAB "
          "where CFG.CODIGOESCRIT = ?"),
        {FCodigoEscrit});
    // Modes 2 and 3 as configured; anything else groups fixed and variable services (mode 1).
    FDetalhaItens = nValor::IsNull(Escritorio(L("DETALHASERVICOSNF")))
                        ? 1
                        : nValor::AsInteger(Escritorio(L("DETALHASERVICOSNF")), L("DETALHASERVICOSNF"));
    if (FDetalhaItens != 2 && FDetalhaItens != 3)
        FDetalhaItens = 1;
    // The result is 0 for an office without an NFS-e system as far as IncluirComplementoRps is
    // concerned: it then returns without adding a complement row.
    FSistemaNFSe = PegarSistemaNFSeEscritorio(FCodigoEscrit);

    // The minimum retained ISS of one municipality.
    Abrir(curMinISSJoinvile, L("select VALORMINISSRETIDO from MUNICIPIO where SIGLAESTADO = ? and CODIGOMUNIC = ?"),
          {L("SC"), 137});

    // A presumed run bills the list it was given.
    if (!FPresumido) {
        // Fixed services valid in the base month, and those already billed in it.
        if (FGerarValorServicoFixo || FGerarHonorarioBalanco) {
            // The base date is bound twice, once for the start and once for the end of validity. A
            // null end keeps the service valid indefinitely. The client and service filters then
            // add their values in the order in which their conditions are appended.
            QVariantList params = {FCodigoEscrit, FDataBase, FDataBase};
            QString sql = L("select SF.CODIGOCLIENTE, SF.CODIGOSERVICOESCRIT, SF.PERIODOSERVICOFIXO, "
                            "P.NOME as RAZAOSOCIALCLIENTE, SF.VALORSERVICOFIXO, SF.COMPLDESCR, "
                            "SF.COMPETULTIMOREAJUSTE, SF.VALORANTERIORSERVICO, SF.PODEDUPLICARSN, SF.CODIGOMOEDA "
                            "from SERVICOFIXO SF join PESSOAFINCLIENTE C on C.CODIGOPESSOAFIN = SF.CODIGOCLIENTE "
                            "join PESSOAFINANCEIRO P on P.CODIGOPESSOAFIN = SF.CODIGOCLIENTE "
                            "where SF.CODIGOESCRIT = ? and SF.COMPETINICIALVALID <= ? "
                            "and (SF.COMPETFINALVALID is null or SF.COMPETFINALVALID >= ?)");
            sql += FiltroClientes(L("SF.CODIGOCLIENTE"), params);
            sql += Filtro(FTextoServico, L("SF.CODIGOSERVICOESCRIT"), params);
            sql += L("order by SF.CODIGOCLIENTE, SF.CODIGOSERVICOESCRIT");
            Abrir(curServicoFixo, sql, params);
            ixServicoFixo.CodigoCliente = Ix(curServicoFixo, "CODIGOCLIENTE");
            ixServicoFixo.CodigoServicoEscrit = Ix(curServicoFixo, "CODIGOSERVICOESCRIT");
            ixServicoFixo.PeriodoServicoFixo = Ix(curServicoFixo, "PERIODOSERVICOFIXO");
            ixServicoFixo.RazaoSocialCliente = Ix(curServicoFixo, "RAZAOSOCIALCLIENTE");
            ixServicoFixo.ValorServicoFixo = Ix(curServicoFixo, "VALORSERVICOFIXO");
            ixServicoFixo.ComplDescr = Ix(curServicoFixo, "COMPLDESCR");
            ixServicoFixo.CompetUltimoReajuste = Ix(curServicoFixo, "COMPETULTIMOREAJUSTE");
            ixServicoFixo.ValorAnteriorServico = Ix(curServicoFixo, "VALORANTERIORSERVICO");
            ixServicoFixo.PodeDuplicarSN = Ix(curServicoFixo, "PODEDUPLICARSN");
            const int ixMoeda = Ix(curServicoFixo, "CODIGOMOEDA");
            // Both maps are emptied together, so each opening rereads the currencies and their
            // quotations. A service whose currency code is 0 gets no entry, and
            // ConverterValorMoeda then returns its amount unchanged.
            FMoedaServicoFixo.clear();
            FCotacaoMoeda.clear();
            for (curServicoFixo->First(); !curServicoFixo->Eof(); curServicoFixo->Next()) {
                const int moeda = ValorInt(curServicoFixo, ixMoeda);
                if (moeda != 0)
                    FMoedaServicoFixo.insert(Par(ValorInt(curServicoFixo, ixServicoFixo.CodigoCliente),
                                                 ValorInt(curServicoFixo, ixServicoFixo.CodigoServicoEscrit)),
                                             moeda);
            }
            // The loop above leaves the cursor past its last row, so it is put back on the first
            // one for whoever reads it next.
            curServicoFixo->First();
        } else {
            Nutildb::DestruirSQL(curServicoFixo);
        }
        // Cleared outside the condition, so a run without fixed services doesn't keep the pairs of
        // an earlier one.
        FFaturadosNoMes.clear();
        if (FGerarValorServicoFixo) {
            // Billed months are looked up by their first day: a base date of 2024-05-31 searches
            // for 2024-05-01.
            QVariantList params = {FCodigoEscrit, QDate(FDataBase.year(), FDataBase.month(), 1)};
            QString sql = L("select SF.CODIGOPESSOAFIN, SF.CODIGOSERVICOESCRIT from SERVICOFIXOFATURADO SF "
                            "where SF.CODIGOESCRIT = ? and SF.COMPETENCIA = ?");
            sql += FiltroClientes(L("SF.CODIGOPESSOAFIN"), params);
            sql += Filtro(FTextoServico, L("SF.CODIGOSERVICOESCRIT"), params);
            sql += L("order by SF.CODIGOSERVICOESCRIT, SF.CODIGOPESSOAFIN");
            Abrir(curServicoFixoFaturado, sql, params);
            curServicoFixoFaturado->SetIndexFieldNames(L("CODIGOSERVICOESCRIT;CODIGOPESSOAFIN"));
            const int ixServ = Ix(curServicoFixoFaturado, "CODIGOSERVICOESCRIT");
            const int ixCli = Ix(curServicoFixoFaturado, "CODIGOPESSOAFIN");
            // The pair here is service first, client second, the reverse of FMoedaServicoFixo.
            // Both hold two integers, so a swapped lookup would compile and simply miss or hit the
            // wrong entry.
            for (curServicoFixoFaturado->First(); !curServicoFixoFaturado->Eof(); curServicoFixoFaturado->Next())
                FFaturadosNoMes.insert(
                    Par(ValorInt(curServicoFixoFaturado, ixServ), ValorInt(curServicoFixoFaturado, ixCli)));
        } else {
            Nutildb::DestruirSQL(curServicoFixoFaturado);
        }

        // Variable services of the date range (a report run also sees those already billed).
        if (FGerarValoresServicoVariavel) {
            QVariantList params = {FCodigoEscrit, FDataInicial, FDataFinal};
            QString sql = L("select CODIGOCLIENTE, CODIGOSERVICOESCRIT, DATASERVVAR, SEQSERVVAR, QTDADESERVVAR, "
                            "VALORUNITSERVVAR, VALORTOTALSERVVAR, SITANTECIPACAO, OBSERVSERVVAR "
                            "from SERVICOVARIAVEL where CODIGOESCRIT = ? and DATASERVVAR between ? and ?");
            // Rows that already carry an invoice number are left out when the run generates
            // invoices, which keeps them from being billed a second time.
            if (FEhProcesso)
                sql += L(" and NUMERONS is null");
            sql += FiltroClientes(L("CODIGOCLIENTE"), params);
            sql += Filtro(FTextoServico, L("CODIGOSERVICOESCRIT"), params);
            // Detail mode 2 sorts by unit value before date, so rows of one client and service
            // with the same price are adjacent. Values of 10, 20 and 10 on three successive days
            // come out as 10, 10, 20. The other modes keep them in date and sequence order.
            sql += FDetalhaItens == 2 ? L("order by CODIGOCLIENTE, CODIGOSERVICOESCRIT, VALORUNITSERVVAR, DATASERVVAR")
                                      : L("order by CODIGOCLIENTE, CODIGOSERVICOESCRIT, DATASERVVAR, SEQSERVVAR");
            Abrir(curServicoVariavel, sql, params);
            ixServicoVariavel.CodigoCliente = Ix(curServicoVariavel, "CODIGOCLIENTE");
            ixServicoVariavel.CodigoServicoEscrit = Ix(curServicoVariavel, "CODIGOSERVICOESCRIT");
            ixServicoVariavel.DataServVar = Ix(curServicoVariavel, "DATASERVVAR");
            ixServicoVariavel.SeqServVar = Ix(curServicoVariavel, "SEQSERVVAR");
            ixServicoVariavel.QtdadeServVar = Ix(curServicoVariavel, "QTDADESERVVAR");
            ixServicoVariavel.ValorUnitServVar = Ix(curServicoVariavel, "VALORUNITSERVVAR");
            ixServicoVariavel.ValorTotalServVar = Ix(curServicoVariavel, "VALORTOTALSERVVAR");
            ixServicoVariavel.SitAntecipacao = Ix(curServicoVariavel, "SITANTECIPACAO");
            ixServicoVariavel.ObservServVar = Ix(curServicoVariavel, "OBSERVSERVVAR");
        } else {
            Nutildb::DestruirSQL(curServicoVariavel);
        }

        // Something to bill?
        const bool temFixo = curServicoFixo && !curServicoFixo->IsEmpty();
        const bool temVariavel = curServicoVariavel && !curServicoVariavel->IsEmpty();
        IncProgressoTotal();
        // Only the presence of rows counts. FFaturadosNoMes isn't consulted here, so a fixed
        // service already billed in the month still makes the method go on, and a true result
        // doesn't promise an invoice.
        if (!temFixo && !temVariavel)
            return false;
    } else {
        // The presumed path advances the progress by the same single step as the other one, which
        // keeps the total independent of the kind of run.
        IncProgressoTotal();
    }

    // Contracts, services, exceptions.
    {
        QVariantList params = {FCodigoEscrit};
        const QString sql = L("select CODIGOCLIENTE, DIAVCTO, IRRF, PIS, COFINS, CSLL, INSS, HONORARIOBALANCO, "
                              "VENCIMENTOFIXOVAR, VCTOSABDOMFER, LOCALPRESTACAOSERVICO from SERVICOCONTRATO "
                              "where CODIGOESCRIT = ?") +
                            FiltroClientes(L("CODIGOCLIENTE"), params) + L("order by CODIGOCLIENTE");
        Abrir(curServicoContrato, sql, params);
        curServicoContrato->SetIndexFieldNames(L("CODIGOCLIENTE"));
        auto &ix = ixServicoContrato;
        ix.CodigoCliente = Ix(curServicoContrato, "CODIGOCLIENTE");
        ix.DiaVcto = Ix(curServicoContrato, "DIAVCTO");
        ix.IRRF = Ix(curServicoContrato, "IRRF");
        ix.PIS = Ix(curServicoContrato, "PIS");
        ix.COFINS = Ix(curServicoContrato, "COFINS");
        ix.CSLL = Ix(curServicoContrato, "CSLL");
        ix.INSS = Ix(curServicoContrato, "INSS");
        ix.HonorarioBalanco = Ix(curServicoContrato, "HONORARIOBALANCO");
        ix.VencimentoFixoVar = Ix(curServicoContrato, "VENCIMENTOFIXOVAR");
        ix.VctoSabDomFer = Ix(curServicoContrato, "VCTOSABDOMFER");
        ix.LocalPrestacaoServico = Ix(curServicoContrato, "LOCALPRESTACAOSERVICO");
    }
    {
        QVariantList params;
        const QString sql =
            L("select S.CODIGOSERVICOESCRIT, S.TIPOSERVICO, S.IRRF, S.PIS, S.COFINS, S.CSLL, S.ISS, S.INSS, "
              "S.CODIGOSERVICOESCRITAGRUP, S.FORMAQTDADE, S.HONORARIOSALARIO as HONORARIOBALANCO, "
              "S.USALEITRANSPARENCIA, S.CODIGOLEITRANSP, LT.DESCRLEITRANSP, S.ALIQUOTALEITRANSP, "
              "S.CODIGOSERVICOIBPT, LS.DESCRSERVICOIBPT from SERVICOESCRIT S "
              "left join LEITRANSPARENCIA LT on LT.CODIGOLEITRANSP = S.CODIGOLEITRANSP "
              "left join LEITRANSPSERVICO LS on LS.CODIGOSERVICOIBPT = S.CODIGOSERVICOIBPT where 1 = 1") +
            Filtro(FTextoServico, L("S.CODIGOSERVICOESCRIT"), params) + L("order by S.CODIGOSERVICOESCRIT");
        Abrir(curServicoEscrit, sql, params);
        curServicoEscrit->SetIndexFieldNames(L("CODIGOSERVICOESCRIT"));
        auto &ix = ixServicoEscrit;
        ix.CodigoServicoEscrit = Ix(curServicoEscrit, "CODIGOSERVICOESCRIT");
        ix.TipoServico = Ix(curServicoEscrit, "TIPOSERVICO");
        ix.IRRF = Ix(curServicoEscrit, "IRRF");
        ix.PIS = Ix(curServicoEscrit, "PIS");
        ix.COFINS = Ix(curServicoEscrit, "COFINS");
        ix.CSLL = Ix(curServicoEscrit, "CSLL");
        ix.ISS = Ix(curServicoEscrit, "ISS");
        ix.INSS = Ix(curServicoEscrit, "INSS");
        ix.CodigoServicoEscritaGrup = Ix(curServicoEscrit, "CODIGOSERVICOESCRITAGRUP");
        ix.FormaQtdade = Ix(curServicoEscrit, "FORMAQTDADE");
        ix.HonorarioBalanco = Ix(curServicoEscrit, "HONORARIOBALANCO");
        ix.UsaLeiTransparencia = Ix(curServicoEscrit, "USALEITRANSPARENCIA");
        ix.CodigoLeiTransp = Ix(curServicoEscrit, "CODIGOLEITRANSP");
        ix.DescrLeiTransp = Ix(curServicoEscrit, "DESCRLEITRANSP");
        ix.AliquotaLeiTransp = Ix(curServicoEscrit, "ALIQUOTALEITRANSP");
        ix.CodigoServicoIbpt = Ix(curServicoEscrit, "CODIGOSERVICOIBPT");
        ix.DescrServicoIbpt = Ix(curServicoEscrit, "DESCRSERVICOIBPT");
    }
    // Describes one kind of tax exception, so that a single loop can open all three. The pointers
    // lead to the members to be filled. The names are pasted into the SQL and must remain literals
    // of this code, while everything that varies with the run is bound as a value.
    struct TnTipoExcecao {
        TnClientDataSet **cursor;
        decltype(ixExcecaoISS) *ix;
        const char *tabela, *ligacao, *servicos, *codigo, *base, *aliquota;
        bool iss;
    };
    // Exceptions a client is linked to whose service grid is empty: the joins below leave them out, and the run
    // warns about them instead of passing over them in silence.
    const auto semServico = [this](const char *tabela, const char *ligacao, const char *servicos, const char *codigo,
                                   QHash<int, QStringList> &mapa) {
        mapa.clear();
        QVariantList params = {FCodigoEscrit};
        // The description column is built from the table name: for EXCECAOIRRF, E.DESCR%1 becomes
        // E.DESCREXCECAOIRRF. The result is read by position below, as client, code and
        // description, so the order of the select list matters. A client linked to several such
        // exceptions gets one text for each.
        QString sql = L("select L.CODIGOCLIENTE, E.%4, E.DESCR%1 from %1 E join %2 L on L.%4 = E.%4 "
                        "where L.CODIGOESCRIT = ? and not exists (select 1 from %3 ES where ES.%4 = E.%4)")
                          .arg(L(tabela), L(ligacao), L(servicos), L(codigo));
        sql += FiltroClientes(L("L.CODIGOCLIENTE"), params);
        const Nutildb::TnSQLResult r = Nutildb::AbrirSQL(sql, params);
        for (r->First(); !r->Eof(); r->Next())
            mapa[r->Fields(0)->AsInteger()] << L("%1 - %2").arg(r->Fields(1)->AsString(), r->Fields(2)->AsString());
    };
    // The slots are 0 for IRRF, 1 for INSS and 2 for ISS. The tipos list below uses another order,
    // so its position can't serve as an index into FExcecoesSemServico.
    semServico("EXCECAOIRRF", "SERVICOCONTRATOEXCECAOIRRF", "EXCECAOIRRFSERVICOESCRIT", "CODIGOEXCECAOIRRF",
               FExcecoesSemServico[0]);
    semServico("EXCECAOINSS", "SERVICOCONTRATOEXCECAOINSS", "EXCECAOINSSSERVICOESCRIT", "CODIGOEXCECAOINSS",
               FExcecoesSemServico[1]);
    semServico("EXCECAOISS", "SERVICOCONTRATOEXCECAOISS", "EXCECAOISSSERVICOESCRIT", "CODIGOEXCECAOISS",
               FExcecoesSemServico[2]);
    const TnTipoExcecao tipos[] = {
        {&curServContrExcecaoISS, &ixExcecaoISS, "EXCECAOISS", "SERVICOCONTRATOEXCECAOISS", "EXCECAOISSSERVICOESCRIT",
         "CODIGOEXCECAOISS", "BASEISS", "ALIQISS", true},
        {&curServContrExcecaoIRRF, &ixExcecaoIRRF, "EXCECAOIRRF", "SERVICOCONTRATOEXCECAOIRRF",
         "EXCECAOIRRFSERVICOESCRIT", "CODIGOEXCECAOIRRF", "BASEIRRF", "ALIQIRRF", false},
        {&curServContrExcecaoINSS, &ixExcecaoINSS, "EXCECAOINSS", "SERVICOCONTRATOEXCECAOINSS",
         "EXCECAOINSSSERVICOESCRIT", "CODIGOEXCECAOINSS", "BASEINSS", "ALIQINSS", false},
    };
    for (const TnTipoExcecao &t : tipos) {
        QVariantList params = {FCodigoEscrit};
        // The base comes from the exception's service row, while the tax and the rate come from
        // the exception itself. Two services under one exception can thus have different bases but
        // share the rate.
        QString sql = L("select L.CODIGOCLIENTE, ES.CODIGOSERVICOESCRIT, ES.%1, L.%2, E.CODIGOIMPOSTO, "
                        "E.VARIACAOIMPOSTO, E.%3")
                          .arg(L(t.base), L(t.codigo), L(t.aliquota));
        if (t.iss)
            sql += L(", E.NORMALRETIDO, E.CFGVALORMINIMOISSRETIDO, E.VALORMINIMOISSRETIDO, E.CODIGOMUNICIPAL");
        // The select list has already received its arguments, so the markers start again at %1
        // here with other meanings. Both arg calls must stay separate.
        sql += L(" from %1 E join %2 L on L.%4 = E.%4 join %3 ES on ES.%4 = E.%4 where L.CODIGOESCRIT = ?")
                   .arg(L(t.tabela), L(t.ligacao), L(t.servicos), L(t.codigo));
        sql += FiltroClientes(L("L.CODIGOCLIENTE"), params);
        sql += L("order by L.CODIGOCLIENTE, ES.CODIGOSERVICOESCRIT, L.%1").arg(L(t.codigo));
        Abrir(*t.cursor, sql, params);
        TnClientDataSet *c = *t.cursor;
        // The exception code closes the key because a client and service may be linked to more
        // than one exception. A search on the first two fields reaches all of them, in code order.
        c->SetIndexFieldNames(L("CODIGOCLIENTE;CODIGOSERVICOESCRIT;") + L(t.codigo));
        auto &ix = *t.ix;
        ix.CodigoCliente = Ix(c, "CODIGOCLIENTE");
        ix.CodigoServicoEscrit = Ix(c, "CODIGOSERVICOESCRIT");
        ix.CodigoExcecao = Ix(c, t.codigo);
        ix.Base = Ix(c, t.base);
        ix.CodigoImposto = Ix(c, "CODIGOIMPOSTO");
        ix.VariacaoImposto = Ix(c, "VARIACAOIMPOSTO");
        ix.Aliquota = Ix(c, t.aliquota);
        // Only the ISS select returns these columns, and asking Ix for them on the other two
        // cursors would raise an exception. The IRRF and INSS structures have the same fields, but
        // they aren't set here.
        if (t.iss) {
            ix.NormalRetido = Ix(c, "NORMALRETIDO");
            ix.CfgValorMinimoIssRetido = Ix(c, "CFGVALORMINIMOISSRETIDO");
            ix.ValorMinimoIssRetido = Ix(c, "VALORMINIMOISSRETIDO");
            ix.CodigoMunicipal = Ix(c, "CODIGOMUNICIPAL");
        }
    }
    // Unlike curServicoEscrit, this list isn't limited by the service filter, so it also finds
    // services outside the run's selection. It takes no parameters and stays open for the
    // following parts, and isn't read again while the pointer is set.
    if (!curConsServicoEscrit) {
        curConsServicoEscrit = Nutildb::ExecutarSQL(
            L("select CODIGOSERVICOESCRIT, DESCRSERVICOESCRIT, CODIGOMUNICIPAL, CODIGOATIVFEDERAL from SERVICOESCRIT "
              "order by CODIGOSERVICOESCRIT"));
        curConsServicoEscrit->SetIndexFieldNames(L("CODIGOSERVICOESCRIT"));
        ixConsServicoEscrit.CodigoServicoEscrit = Ix(curConsServicoEscrit, "CODIGOSERVICOESCRIT");
        ixConsServicoEscrit.DescrServicoEscrit = Ix(curConsServicoEscrit, "DESCRSERVICOESCRIT");
        ixConsServicoEscrit.CodigoMunicipal = Ix(curConsServicoEscrit, "CODIGOMUNICIPAL");
        ixConsServicoEscrit.CodigoAtivFederal = Ix(curConsServicoEscrit, "CODIGOATIVFEDERAL");
    }

    // IBPT rates.
    if (CarregarAliquotasIbpt())
        MontarMapaAliquotaIbpt();
    return true;
}

// Returns the opened rates, or null when the office's transparency option isn't 2, and
// AbrirDadosOrigem builds the rate map only for a non-null result. It needs the office cursor
// opened beforehand. When the option is off, the old cursor and the map pointer are dropped so
// that rates from a previous opening can't be used.
TnClientDataSet *TKalvoDPGerarNotaFiscal::CarregarAliquotasIbpt()
{
    if (nValor::AsString(Escritorio(L("USALEITRANSPARENCIA"))).trimmed() != L("2")) {
        Nutildb::DestruirSQL(FCdsALiquotaIbpt);
        FMapAliquotaIbpt = nullptr;
        return nullptr;
    }
    // Takes only the rates of the office's state whose validity includes the emission date, both
    // ends counted. The services come from the registered ones plus the office's default. The
    // three values follow the placeholders: office, state, date.
    Abrir(FCdsALiquotaIbpt,
          L("select LS.CODIGOSERVICOIBPT, A.PERCENTFEDERALALIQUOTA, A.PERCENTEXPORTIMPORTALIQUOTA, "
            "A.PERCENTESTADUALALIQUOTA, A.PERCENTMUNICIPALALIQUOTA, A.CHAVEALIQUOTA, A.FONTEALIQUOTA "
            "from LEITRANSPSERVICO LS join LEITRANSPSERVICOALIQUOTA A on A.CODIGOSERVICOIBPT = LS.CODIGOSERVICOIBPT "
            "where LS.CODIGOSERVICOIBPT in (select CODIGOSERVICOIBPT from SERVICOESCRIT "
            "union select CODIGOSERVICOIBPT from CFGESCRITORIO where CODIGOESCRIT = ?) "
            "and A.SIGLAESTADO = ? and ? between A.DATAINICIALALIQUOTA and A.DATAFINALALIQUOTA"),
          {FCodigoEscrit, SiglaEstadoEscritorio(), FDataEmissao});
    FCdsALiquotaIbpt->SetIndexFieldNames(L("CODIGOSERVICOIBPT"));
    return FCdsALiquotaIbpt;
}

// Converts the amount of a fixed service kept in another currency. An amount without a currency
// entry is returned as it is, without rounding. The entries come from AbrirDadosOrigem, so that
// must have opened the fixed services first.
Decimal TKalvoDPGerarNotaFiscal::ConverterValorMoeda(int cliente, int servico, const Decimal &valor)
{
    const auto it = FMoedaServicoFixo.constFind(Par(cliente, servico));
    if (it == FMoedaServicoFixo.constEnd())
        return valor;
    const int moeda = *it;
    auto cot = FCotacaoMoeda.constFind(moeda);
    if (cot == FCotacaoMoeda.constEnd()) {
        const QVariant tipo =
            nDMSQLDataSet::PegarValorCampo(L("MOEDA"), L("TIPOCOTACAO"), L("CODIGOMOEDA = ?"), {moeda});
        const int t = nValor::IsNull(tipo) ? 0 : nValor::AsInteger(tipo, L("TIPOCOTACAO"));
        // The quotation type picks the day: for a base date of 2024-05-20, type 1 uses that day,
        // type 2 uses 2024-05-01, and any other or a null type uses 2024-01-01. The quotation must
        // exist on exactly that day, as no earlier one is searched.
        const QDate dia = t == 1   ? FDataBase
                          : t == 2 ? QDate(FDataBase.year(), FDataBase.month(), 1)
                                   : QDate(FDataBase.year(), 1, 1);
        const QVariant v = nDMSQLDataSet::PegarValorCampo(L("COTACAO"), L("VALORCOTACAO"),
                                                          L("CODIGOMOEDA = ? and DATACOTACAO = ?"), {moeda, dia});
        // A missing quotation becomes zero and is cached like any other. The error is therefore
        // registered once per currency, not once per service, and the amounts in that currency
        // convert to zero.
        const Decimal cotacao = nValor::IsNull(v) ? Decimal() : nValor::AsDecimal(v, L("VALORCOTACAO"));
        if (cotacao.IsZero())
            RegistrarMensagem(
                tmErro,
                L("Não existe valor da cotação da moeda %1 no dia %2").arg(moeda).arg(KalvoMensagens::Data(FDataBase)),
                true);
        cot = FCotacaoMoeda.insert(moeda, cotacao);
    }
    // Rounding comes after the multiplication, so the quotation keeps all its decimals: 100.00 at
    // 5.4321 gives 543.21.
    return Nutil::RoundValor(valor * *cot, 2);
}
