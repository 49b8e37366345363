// Invoice generation: the working datasets and the invoice items built from fixed, balance-fee and variable services.
#include "billing/processes/KalvoDPGerarNotaFiscal.h"

#include "billing/model/KalvoMensagens.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/Nutildb.h"

#include <QStringTokenizer>

namespace
{

// Scale of amounts and quantities, and also the CampoValor default, so a rate field has to pass
// kTaxa explicitly or it keeps just two decimals: 2.7915 would need the four-decimal scale.
constexpr int kDinheiro = 2; // decimals of amounts and quantities
constexpr int kTaxa = 4;     // decimals of rates
// Total digits, decimals included: a two-decimal amount has 16 digits left for its integer part, a
// four-decimal rate 14.
constexpr int kPrecisao = 18;

// The size given here is the limit that writers have to respect; InserirItemNota cuts its free
// text with left() to the same numbers, so a size changed in a field definition has to be changed
// there too.
TnField *CampoTexto(TnClientDataSet &ds, const char *nome, int tamanho)
{
    return ds.AddField<TnStringField>(L(nome), tamanho);
}
TnField *CampoInteiro(TnClientDataSet &ds, const char *nome)
{
    return ds.AddField<TnIntegerField>(L(nome));
}
TnField *CampoPequeno(TnClientDataSet &ds, const char *nome)
{
    return ds.AddField<TnSmallIntField>(L(nome));
}
// Returns the created field like its sibling helpers, so a caller can keep the pointer and later
// address a row slot through its Index().
TnField *CampoValor(TnClientDataSet &ds, const char *nome, int casas = kDinheiro)
{
    return ds.AddField<TnFMTBCDField>(L(nome), casas, kPrecisao);
}
TnField *CampoData(TnClientDataSet &ds, const char *nome)
{
    return ds.AddField<TnDateField>(L(nome));
}

// Call it after the last field has been added, because the dataset is created from the fields
// defined by then. The change log is switched off once the dataset exists, so edits made while
// items are summed do not pile up as pending changes.
void Abrir(TnClientDataSet &ds)
{
    ds.CreateDataSet();
    ds.SetLogChanges(false);
}

// Reads a yes/no column stored as text. Just "1" counts as yes once surrounding blanks are
// removed, so " 1 " is true, while an empty text, "0" or "S" is false.
bool Sim(const QString &v)
{
    return v.trimmed() == QLatin1String("1");
}

} // namespace

// ---------------------------------------------------------------- datasets

void TKalvoDPGerarNotaFiscal::DefinirDadosRecurso()
{
    TnClientDataSet &c = cdsServicoNotaComplem;
    CampoInteiro(c, "CODIGOESCRIT");
    CampoTexto(c, "SERIENS", 4);
    CampoInteiro(c, "NUMERONS");
    CampoInteiro(c, "NATUREZAOPERACAO");
    CampoInteiro(c, "REGIMEESPECIALTRIBUTACAO");
    CampoTexto(c, "OPTANTESIMPLESNACIONAL", 2);
    CampoTexto(c, "INCENTIVADORCULTURAL", 2);
    CampoTexto(c, "SIGLAESTADOLOCALPREST", 2);
    CampoInteiro(c, "CODIGOMUNICLOCALPREST");
    CampoInteiro(c, "CODIGOCNAESERVICO");
    CampoTexto(c, "TIPOINSCRINTERMEDIARIO", 18);
    CampoTexto(c, "RPSSUBSTITUIDO", 20);
    CampoTexto(c, "CONSTRUCAOCIVIL", 20);
    CampoTexto(c, "INTERMSERVICO", 20);
    CampoTexto(c, "SITUACAOTRIBUTARIAIPM", 3);
    CampoTexto(c, "CODIGOTRIBMUNICSERVICO", 20);
    CampoTexto(c, "SIGLAESTADOLOCALTRIB", 2);
    CampoInteiro(c, "CODIGOMUNICLOCALTRIB");
    Abrir(c);
    c.SetIndexFieldNames(L("CODIGOESCRIT;SERIENS;NUMERONS"));

    // The order of these four fields is a contract: GerarItensNota appends rows here by position,
    // as office, client, service, month. The index below lists the service before the client, so
    // it must not be taken as the row layout.
    TnClientDataSet &f = cdsServicoFixoFaturado;
    CampoPequeno(f, "CodigoEscrit");
    CampoInteiro(f, "CodigoPessoaFin");
    CampoInteiro(f, "CodigoServicoEscrit");
    CampoData(f, "Competencia");
    Abrir(f);
    f.SetIndexFieldNames(L("CodigoEscrit;CodigoServicoEscrit;CodigoPessoaFin;Competencia"));

    TnClientDataSet &m = cdsMatrizFilial;
    CampoInteiro(m, "ClienteOrigem");
    CampoInteiro(m, "ClienteOldFil");
    Abrir(m);
    m.SetIndexFieldNames(L("ClienteOrigem"));

    // Holds bases and values side by side for the three contributions; no index is set, unlike for
    // the other datasets defined here.
    TnClientDataSet &p = cdsBasePCC;
    for (const char *n : {"BaseCSLL", "BasePIS", "BaseCOFINS", "ValorCSLL", "ValorPIS", "ValorCOFINS"})
        CampoValor(p, n);
    Abrir(p);

    // Indexed by rate, so a lookup by AliqImposto finds the base and value gathered under that
    // rate. The rate has four decimals; with two, rates such as 1.25 and 1.2525 would fall on the
    // same key.
    TnClientDataSet &i = cdsBaseIRRF;
    CampoValor(i, "AliqImposto", kTaxa);
    CampoInteiro(i, "CodigoImposto");
    CampoPequeno(i, "VariacaoImposto");
    CampoTexto(i, "UtilizadoIRRF", 1);
    CampoValor(i, "ValorIRRF");
    CampoValor(i, "BaseIRRF");
    Abrir(i);
    i.SetIndexFieldNames(L("AliqImposto"));

    // Both datasets get an identical layout from one loop, so a field added here appears in both.
    // The index covers the SerieNS and NumeroNS pair; the SerieNSDet and NumeroNSDet pair is
    // outside it.
    for (TnClientDataSet *d : {&cdsBasePCCInf, &cdsBaseIRRFInf}) {
        CampoInteiro(*d, "id");
        CampoInteiro(*d, "CodigoEscrit");
        CampoTexto(*d, "SerieNS", 4);
        CampoInteiro(*d, "NumeroNS");
        CampoTexto(*d, "SerieNSDet", 4);
        CampoInteiro(*d, "NumeroNSDet");
        CampoPequeno(*d, "TipoImposto");
        Abrir(*d);
        d->SetIndexFieldNames(L("CodigoEscrit;SerieNS;NumeroNS"));
    }
}

// Creates the working datasets and stores each field pointer in the matching fd structure. The row
// writers turn those pointers into positions with Index(), so fields may be reordered here without
// touching the writers, but a field whose pointer is not stored cannot be filled by them. Meant to
// run once per object; CriarDadosTrabalho guards that by checking the field count.
void TKalvoDPGerarNotaFiscal::DefinirDadosTrabalho()
{
    {
        TnClientDataSet &ds = cdsServicoNota;
        auto &f = fdNota;
        f.CODIGOESCRIT = CampoPequeno(ds, "CODIGOESCRIT");
        f.SERIENS = CampoTexto(ds, "SERIENS", 4);
        f.NUMERONS = CampoInteiro(ds, "NUMERONS");
        f.CODIGOCLIENTE = CampoInteiro(ds, "CODIGOCLIENTE");
        f.RAZAOSOCIALCLIENTE = CampoTexto(ds, "RAZAOSOCIALCLIENTE", 50);
        f.DATAINICIOATIVCLIENTE = CampoData(ds, "DATAINICIOATIVCLIENTE");
        f.DATAEMISSAONS = CampoData(ds, "DATAEMISSAONS");
        f.DATABASENS = CampoData(ds, "DATABASENS");
        f.VISTAPRAZO = CampoPequeno(ds, "VISTAPRAZO");
        f.CODIGOCAIXACONTA = CampoPequeno(ds, "CODIGOCAIXACONTA");
        f.VALORBRUTO = CampoValor(ds, "VALORBRUTO");
        f.VALORSERVICO = CampoValor(ds, "VALORSERVICO");
        f.VALORBONIF = CampoValor(ds, "VALORBONIF");
        f.VALORLIQUIDO = CampoValor(ds, "VALORLIQUIDO");
        f.VALORANTECIPADO = CampoValor(ds, "VALORANTECIPADO");
        f.CANCELADANS = CampoTexto(ds, "CANCELADANS", 1);
        f.IMPRESSANS = CampoTexto(ds, "IMPRESSANS", 1);
        f.OBSERVNOTA = CampoTexto(ds, "OBSERVNOTA", 455);
        f.PERIODONOTA = CampoTexto(ds, "PERIODONOTA", 20);
        f.BASEIRRF = CampoValor(ds, "BASEIRRF");
        f.BASECSLL = CampoValor(ds, "BASECSLL");
        f.BASEPIS = CampoValor(ds, "BASEPIS");
        f.BASECOFINS = CampoValor(ds, "BASECOFINS");
        f.BASEISS = CampoValor(ds, "BASEISS");
        f.BASEINSS = CampoValor(ds, "BASEINSS");
        f.BASEISSRETIDO = CampoValor(ds, "BASEISSRETIDO");
        f.VALORIRRF = CampoValor(ds, "VALORIRRF");
        f.VALORCSLL = CampoValor(ds, "VALORCSLL");
        f.VALORPIS = CampoValor(ds, "VALORPIS");
        f.VALORCOFINS = CampoValor(ds, "VALORCOFINS");
        f.VALORISS = CampoValor(ds, "VALORISS");
        f.VALORINSS = CampoValor(ds, "VALORINSS");
        f.VALORISSRETIDO = CampoValor(ds, "VALORISSRETIDO");
        f.ALIQISSRETIDO = CampoValor(ds, "ALIQISSRETIDO", kTaxa);
        f.ALIQISS = CampoValor(ds, "ALIQISS", kTaxa);
        f.ALIQIRRF = CampoValor(ds, "ALIQIRRF", kTaxa);
        f.ALIQINSS = CampoValor(ds, "ALIQINSS", kTaxa);
        f.ALIQCSLL = CampoValor(ds, "ALIQCSLL", kTaxa);
        f.ALIQPIS = CampoValor(ds, "ALIQPIS", kTaxa);
        f.ALIQCOFINS = CampoValor(ds, "ALIQCOFINS", kTaxa);
        f.CODIGOUSUARIO = CampoInteiro(ds, "CODIGOUSUARIO");
        f.DATAHORALCTO = ds.AddField<TnSQLTimeStampField>(L("DATAHORALCTO"));
        f.ORIGEMDADO = CampoInteiro(ds, "ORIGEMDADO");
        f.DATAVCTO = CampoData(ds, "DATAVCTO");
        f.CALCULOUIMP = CampoInteiro(ds, "CALCULOUIMP");
        Abrir(ds);
    }
    {
        TnClientDataSet &ds = cdsServicoNotaItem;
        auto &f = fdItem;
        f.CODIGOESCRIT = CampoPequeno(ds, "CODIGOESCRIT");
        f.SERIENS = CampoTexto(ds, "SERIENS", 4);
        f.NUMERONS = CampoInteiro(ds, "NUMERONS");
        f.SEQSERVNOTAITEM = CampoPequeno(ds, "SEQSERVNOTAITEM");
        f.CODIGOCLIENTE = CampoInteiro(ds, "CODIGOCLIENTE");
        f.CODIGOSERVICOESCRIT = CampoInteiro(ds, "CODIGOSERVICOESCRIT");
        f.CODIGOSERVICOORIGINAL = CampoInteiro(ds, "CODIGOSERVICOORIGINAL");
        f.NOMECLIENTE = CampoTexto(ds, "NOMECLIENTE", 50);
        f.DESCRSERVICOESCRIT = CampoTexto(ds, "DESCRSERVICOESCRIT", 50);
        f.FIXOVARIAVEL = CampoTexto(ds, "FIXOVARIAVEL", 1);
        f.QTDADESERVNOTAITEM = CampoValor(ds, "QTDADESERVNOTAITEM");
        f.VALORUNITSERVNOTAITEM = CampoValor(ds, "VALORUNITSERVNOTAITEM");
        f.VALORTOTALSERVNOTAITEM = CampoValor(ds, "VALORTOTALSERVNOTAITEM");
        f.DATASERVVAR = CampoData(ds, "DATASERVVAR");
        f.SEQSERVVAR = CampoPequeno(ds, "SEQSERVVAR");
        f.SITANTECIPACAO = CampoInteiro(ds, "SITANTECIPACAO");
        f.CENTRALIZADO = CampoPequeno(ds, "CENTRALIZADO");
        f.CODIGOMUNICIPAL = CampoTexto(ds, "CODIGOMUNICIPAL", 15);
        f.CODIGOATIVFEDERAL = CampoTexto(ds, "CODIGOATIVFEDERAL", 9);
        f.OBSSERVNOTAITEM = CampoTexto(ds, "OBSSERVNOTAITEM", 255);
        f.OBSERVLEITRANSP = CampoTexto(ds, "OBSERVLEITRANSP", 255);
        Abrir(ds);
    }
    {
        TnClientDataSet &ds = cdsServicoVariavel;
        auto &f = fdServVar;
        f.CODIGOESCRIT = CampoPequeno(ds, "CODIGOESCRIT");
        f.CODIGOCLIENTE = CampoInteiro(ds, "CODIGOCLIENTE");
        f.CODIGOSERVICOESCRIT = CampoPequeno(ds, "CODIGOSERVICOESCRIT");
        f.CODIGOSERVICOORIGINAL = CampoPequeno(ds, "CODIGOSERVICOORIGINAL");
        f.DATASERVVAR = CampoData(ds, "DATASERVVAR");
        f.SEQSERVVAR = CampoPequeno(ds, "SEQSERVVAR");
        f.SERIENS = CampoTexto(ds, "SERIENS", 4);
        f.NUMERONS = CampoInteiro(ds, "NUMERONS");
        f.SEQSERVNOTAITEM = CampoPequeno(ds, "SEQSERVNOTAITEM");
        f.VALORUNITSERVNOTAITEM = CampoValor(ds, "VALORUNITSERVNOTAITEM");
        Abrir(ds);
    }
    // One layout serves the three tax exception datasets. The ISS one has three more fields; for
    // IRRF and INSS the pointers NORMALRETIDO, CFGVALMINISSRETIDO and VALMINISSRETIDO are not
    // assigned here, so shared code must not use them without knowing which tax it handles.
    const auto excecao = [](TnClientDataSet &ds, TnCamposExcecao &f, bool iss) {
        f.CODIGOESCRIT = CampoInteiro(ds, "CODIGOESCRIT");
        f.SERIENS = CampoTexto(ds, "SERIENS", 4);
        f.NUMERONS = CampoInteiro(ds, "NUMERONS");
        f.CODIGOEXCECAO = CampoInteiro(ds, "CODIGOEXCECAO");
        if (iss)
            f.NORMALRETIDO = CampoTexto(ds, "NORMALRETIDO", 3);
        f.CODIGOIMPOSTO = CampoInteiro(ds, "CODIGOIMPOSTO");
        f.VARIACAOIMPOSTO = CampoInteiro(ds, "VARIACAOIMPOSTO");
        f.VALORSERVICO = CampoValor(ds, "VALORSERVICO");
        f.VALORBONIF = CampoValor(ds, "VALORBONIF");
        f.BASEIMPOSTO = CampoValor(ds, "BASEIMPOSTO");
        f.VALORIMPOSTO = CampoValor(ds, "VALORIMPOSTO");
        f.ALIQIMPOSTO = CampoValor(ds, "ALIQIMPOSTO", kTaxa);
        if (iss) {
            f.CFGVALMINISSRETIDO = CampoPequeno(ds, "CFGVALMINISSRETIDO");
            f.VALMINISSRETIDO = CampoValor(ds, "VALMINISSRETIDO");
        }
        Abrir(ds);
    };
    excecao(cdsTmpExcecaoIRRF, fdExcIRRF, false);
    excecao(cdsTmpExcecaoINSS, fdExcINSS, false);
    excecao(cdsTmpExcecaoISS, fdExcISS, true);
}

// Prepares the datasets for a run. The first call defines them; later calls just empty them, since
// defining again would add the same fields twice. The indexes are set on every call because
// FOrdenacao may differ between runs.
void TKalvoDPGerarNotaFiscal::CriarDadosTrabalho()
{
    if (cdsServicoNota.FieldCount() == 0) {
        DefinirDadosTrabalho();
    } else {
        for (TnClientDataSet *ds : {&cdsServicoNotaItem, &cdsServicoNota, &cdsServicoVariavel, &cdsTmpExcecaoIRRF,
                                    &cdsTmpExcecaoINSS, &cdsTmpExcecaoISS})
            Nutildb::EmptyDataSetCDS(ds);
    }
    // These two come from DefinirDadosRecurso, not from the branch above, so they are emptied on
    // the first call as well.
    for (TnClientDataSet *ds : {&cdsServicoFixoFaturado, &cdsServicoNotaComplem})
        Nutildb::EmptyDataSetCDS(ds);
    // With FOrdenacao 2 the items are sorted by client name, otherwise by client code. The code
    // follows the name in the key so that two clients with the same name do not have their items
    // interleaved.
    cdsServicoNotaItem.SetIndexFieldNames(FOrdenacao == 2 ? L("NOMECLIENTE;CODIGOCLIENTE;CODIGOSERVICOESCRIT")
                                                          : L("CODIGOCLIENTE;CODIGOSERVICOESCRIT"));
    cdsServicoNota.SetIndexFieldNames(FOrdenacao == 2 ? L("RAZAOSOCIALCLIENTE;CODIGOCLIENTE") : L("CODIGOCLIENTE"));
    for (TnClientDataSet *ds : {&cdsTmpExcecaoIRRF, &cdsTmpExcecaoINSS, &cdsTmpExcecaoISS})
        ds->SetIndexFieldNames(L("CODIGOESCRIT;SERIENS;NUMERONS;CODIGOEXCECAO"));
    IncProgressoTotal();
}

// ---------------------------------------------------------------- lookups

QString TKalvoDPGerarNotaFiscal::DescricaoServico(int servico)
{
    if (!curConsServicoEscrit || !curConsServicoEscrit->FindKey({servico}))
        return QString();
    return ValorTexto(curConsServicoEscrit, ixConsServicoEscrit.DescrServicoEscrit);
}

QString TKalvoDPGerarNotaFiscal::CodigoMunicipalServico(int servico)
{
    if (!curConsServicoEscrit || !curConsServicoEscrit->FindKey({servico}))
        return QString();
    return ValorTexto(curConsServicoEscrit, ixConsServicoEscrit.CodigoMunicipal);
}

// The code is returned whole, punctuation included, as soon as one digit is found in it. A text
// with no digit, such as "-" or "./", is treated as not filled in and gives an empty result.
QString TKalvoDPGerarNotaFiscal::CnaeServico(int servico)
{
    if (!curConsServicoEscrit || !curConsServicoEscrit->FindKey({servico}))
        return QString();
    const QString cnae = ValorTexto(curConsServicoEscrit, ixConsServicoEscrit.CodigoAtivFederal).trimmed();
    for (QChar ch : cnae)
        if (ch.isDigit())
            return cnae;
    return QString();
}

// Tells InserirItemNota whether a municipal code may carry a second part after a bar. PR0350 and
// Tinus qualify everywhere; NotaControl does so for a single municipality, and there the state is
// tested along with the code. The office lookups are reached only for NotaControl, because the
// conditions short-circuit.
bool TKalvoDPGerarNotaFiscal::UsaCnaeNoCodigoMunicipal()
{
    return (FSistemaNFSe == nSistemaNFSe::NotaControl && SiglaEstadoEscritorio() == L("PR") &&
            CodigoMunicEscritorio() == 69) ||
           FSistemaNFSe == nSistemaNFSe::PR0350 || FSistemaNFSe == nSistemaNFSe::Tinus;
}

// ---------------------------------------------------------------- items

void TKalvoDPGerarNotaFiscal::InserirItemNota(bool centralizado, int servicoFaturado, int servicoOrigem, int cliente,
                                              int sitAntecipacao, const Decimal &qtdade, const Decimal &valorUnit,
                                              const Decimal &valorTotal, const QString &nomeCliente,
                                              const QString &fixoVariavel, const QString &observacao,
                                              const QVariant &seqServVar, const QVariant &dataServVar)
{
    QString codigoMunicipal = CodigoMunicipalServico(servicoFaturado);
    // Keeps the part before the first bar: "1401|620" becomes "1401". This has to happen before
    // the cut to 15 characters below, which would otherwise leave a piece of the second part in
    // the code.
    if (UsaCnaeNoCodigoMunicipal() && codigoMunicipal.contains(QLatin1Char('|')))
        codigoMunicipal = codigoMunicipal.left(codigoMunicipal.indexOf(QLatin1Char('|')));
    // One empty slot per field, addressed by the field's own index. A slot that is not set stays
    // an invalid QVariant, as happens here with OBSERVLEITRANSP. NUMERONS and SEQSERVNOTAITEM
    // start at 0, as they do in the rows of VincularServicoVariavel.
    QVariantList v(cdsServicoNotaItem.FieldCount());
    const auto set = [&v](const TnField *f, const QVariant &valor) { v[f->Index()] = valor; };
    const auto &f = fdItem;
    set(f.CODIGOESCRIT, FCodigoEscrit);
    set(f.SERIENS, FSerie);
    set(f.NUMERONS, 0);
    set(f.SEQSERVNOTAITEM, 0);
    set(f.CODIGOCLIENTE, cliente);
    set(f.CODIGOSERVICOESCRIT, servicoFaturado);
    set(f.CODIGOSERVICOORIGINAL, servicoOrigem);
    set(f.NOMECLIENTE, nomeCliente.left(50));
    set(f.DESCRSERVICOESCRIT, DescricaoServico(servicoFaturado).left(50));
    set(f.FIXOVARIAVEL, fixoVariavel);
    set(f.QTDADESERVNOTAITEM, QVariant::fromValue(qtdade));
    set(f.VALORUNITSERVNOTAITEM, QVariant::fromValue(valorUnit));
    set(f.VALORTOTALSERVNOTAITEM, QVariant::fromValue(valorTotal));
    set(f.DATASERVVAR, dataServVar);
    set(f.SEQSERVVAR, seqServVar);
    set(f.SITANTECIPACAO, sitAntecipacao);
    set(f.CENTRALIZADO, centralizado ? 1 : 0);
    set(f.CODIGOMUNICIPAL, codigoMunicipal.left(15));
    set(f.CODIGOATIVFEDERAL,
        FSistemaNFSe == nSistemaNFSe::BethaVersao2 ? CnaeServico(servicoFaturado).left(9) : QString());
    set(f.OBSSERVNOTAITEM, observacao.left(255));
    cdsServicoNotaItem.AppendRow(v);
}

// Adds to the item the cursor is on, so it must directly follow a successful FindKey on
// cdsServicoNotaItem. Text, origin and advance situation stay those of the first service that
// created the item.
void TKalvoDPGerarNotaFiscal::SomarItemNota(const Decimal &valor, const Decimal &qtdade)
{
    const auto &f = fdItem;
    // Both sums are taken before Edit. An item of 2 with total 100.00 that receives 1 more for
    // 80.00 becomes 3 with total 180.00 and unit value 60.00.
    const Decimal q = f.QTDADESERVNOTAITEM->AsDecimal() + qtdade;
    const Decimal total = f.VALORTOTALSERVNOTAITEM->AsDecimal() + valor;
    cdsServicoNotaItem.Edit();
    f.QTDADESERVNOTAITEM->SetAsDecimal(q);
    f.VALORTOTALSERVNOTAITEM->SetAsDecimal(total);
    // The total is the exact figure and the unit value is derived from it: 100.00 over 3 gives
    // 33.33, and 3 times that is 99.99, so the total must not be recomputed from the unit value. A
    // zero quantity divides by 1, which makes the unit value equal to the total. The unit value is
    // also part of the index in use during generation, so the row may change place on Post.
    f.VALORUNITSERVNOTAITEM->SetAsDecimal(Nutil::RoundValor(total.Div(q.IsZero() ? Decimal(1) : q, 10), 2));
    cdsServicoNotaItem.Post();
}

// Ties one source row, by date and sequence, to the service it was billed under. Called for each
// variable row, merged or not, with that row's own unit value rather than the average
// SomarItemNota leaves on the item.
void TKalvoDPGerarNotaFiscal::VincularServicoVariavel(int servicoFaturado, int servicoOrigem, const Decimal &valorUnit,
                                                      const QVariant &dataServVar, const QVariant &seqServVar,
                                                      int cliente)
{
    QVariantList v(cdsServicoVariavel.FieldCount());
    const auto &f = fdServVar;
    v[f.CODIGOESCRIT->Index()] = FCodigoEscrit;
    v[f.CODIGOCLIENTE->Index()] = cliente;
    v[f.CODIGOSERVICOESCRIT->Index()] = servicoFaturado;
    v[f.CODIGOSERVICOORIGINAL->Index()] = servicoOrigem;
    v[f.DATASERVVAR->Index()] = dataServVar;
    v[f.SEQSERVVAR->Index()] = seqServVar;
    v[f.SERIENS->Index()] = FSerie;
    v[f.NUMERONS->Index()] = 0;
    v[f.SEQSERVNOTAITEM->Index()] = 0;
    v[f.VALORUNITSERVNOTAITEM->Index()] = QVariant::fromValue(valorUnit);
    cdsServicoVariavel.AppendRow(v);
}

// Resolves the service that appears on the invoice: the group when the service has one, otherwise
// itself. The two output arguments are written only on some paths, so callers have to initialise
// them, to 1 and false as both callers here do. An unknown service leaves them untouched and is
// billed as itself.
int TKalvoDPGerarNotaFiscal::ServicoFaturado(int servico, int &formaQtdade, bool &agrupado)
{
    if (!LocalizarServico(servico))
        return servico;
    // Read before the group is tested, so a service without a group also passes its setting on to
    // the caller. LocalizarServico has to come first, as it places curServicoEscrit on the row
    // read here.
    formaQtdade = ValorInt(curServicoEscrit, ixServicoEscrit.FormaQtdade, 1);
    const int grupo = ValorInt(curServicoEscrit, ixServicoEscrit.CodigoServicoEscritaGrup, 0);
    if (grupo == 0)
        return servico;
    agrupado = true;
    return grupo;
}

// Bills one fixed amount to a client, merging it into an existing item or creating one.
// GerarItensNota uses it for ordinary fixed services and, with converter false, for the balance
// fee, whose base was already converted service by service.
void TKalvoDPGerarNotaFiscal::AdicionarItemServicoFixo(int servicoOrigem, int cliente, const QString &nomeCliente,
                                                       bool converter, const Decimal &valorInformado)
{
    const Decimal valor = converter ? ConverterValorMoeda(cliente, servicoOrigem, valorInformado) : valorInformado;
    bool agrupado = false;
    int formaQtdade = 1;
    const int faturado = ServicoFaturado(servicoOrigem, formaQtdade, agrupado);
    QString obs;
    // The description complement belongs to the current row of curServicoFixo. During the balance
    // fee that cursor has already moved past the client being billed, so reading it would attach
    // another client's text; FAdicionandoHonorario prevents this.
    if (!FAdicionandoHonorario && curServicoFixo && !curServicoFixo->Eof()) {
        obs = ValorTexto(curServicoFixo, ixServicoFixo.ComplDescr);
        if (obs.contains(u'[')) { // the dates are formatted only for a text that has a macro
            const QString fmt = QStringLiteral("MM/yyyy");
            obs.replace(L("[DICDATABASE]"), FDataBase.toString(fmt), Qt::CaseInsensitive);
            obs.replace(L("[DICDATAEMISSAO]"), FDataEmissao.toString(fmt), Qt::CaseInsensitive);
        }
    }
    // FDetalhaItens 3 keeps every service on its own line; other values merge by client and billed
    // service. A new item starts at quantity 1 and each merge adds formaQtdade. Two grouped
    // services of 100.00 and 50.00 give quantity 2 at 75.00 when it is 1, but quantity 1 at 150.00
    // when it is 0. The complement text is kept only from the service that creates the item.
    if (FDetalhaItens != 3 && cdsServicoNotaItem.FindKey({cliente, faturado}))
        SomarItemNota(valor, Decimal(formaQtdade));
    else
        InserirItemNota(false, faturado, faturado, cliente, 1, Decimal(1), valor, valor, nomeCliente, L("F"), obs,
                        QVariant(), QVariant());
    // The group's item no longer shows which service was behind it, so a zero-value row flagged as
    // centralised keeps the original service.
    if (agrupado)
        InserirItemNota(true, servicoOrigem, servicoOrigem, cliente, 0, Decimal(), Decimal(), Decimal(), nomeCliente,
                        L("F"), QString(), QVariant(), QVariant());
}

// Builds the items in a fixed order: fixed services, then the balance fee, then variable services,
// so a later amount can be merged into an item created earlier. The datasets must already have
// been prepared by CriarDadosTrabalho.
void TKalvoDPGerarNotaFiscal::GerarItensNota()
{
    FIndexFieldNameAntes = cdsServicoNotaItem.IndexFieldNames();
    // The FindKey calls in the item methods pass their values in this order: client and service,
    // optionally followed by the F/V flag and unit value. Changing the order here, or calling
    // those methods under the display order, would break the matching.
    cdsServicoNotaItem.SetIndexFieldNames(L("CODIGOCLIENTE;CODIGOSERVICOESCRIT;FIXOVARIAVEL;VALORUNITSERVNOTAITEM"));

    // The fee service may not itself be among the services billed.
    if (FGerarHonorarioBalanco) {
        // An absent dataset counts as not containing the service. The search moves the cursor of
        // the dataset it scans, which is harmless because each loop further down starts again from
        // the first row.
        const auto contem = [this](TnClientDataSet *c, int ix) {
            if (!c)
                return false;
            for (c->First(); !c->Eof(); c->Next())
                if (ValorInt(c, ix) == FHBCodigoServicoEscrit)
                    return true;
            return false;
        };
        if (contem(curServicoFixo, ixServicoFixo.CodigoServicoEscrit) ||
            contem(curServicoVariavel, ixServicoVariavel.CodigoServicoEscrit)) {
            RegistrarMensagem(tmErro, KalvoMensagens::KalvoSGerNotaServHonBalanco(), false);
            return;
        }
    }

    // Fixed services due in the base month.
    if (FGerarValorServicoFixo && curServicoFixo) {
        FProgresso->ConfigurarProgressoParcial(*curServicoFixo, L("Gerando itens do Serviço Fixo"));
        // The billed month is stored as its first day, whatever day the base date has, so all rows
        // of a month share one Competencia key.
        const QDate competencia(FDataBase.year(), FDataBase.month(), 1);
        const auto &ix = ixServicoFixo;
        // Rows go in unsorted and are indexed once at the end (inserting into the sorted view would move it
        // for every row); the set answers whether a row is there already.
        const QString indiceFaturado = cdsServicoFixoFaturado.IndexFieldNames();
        cdsServicoFixoFaturado.SetIndexFieldNames(QString());
        QSet<qint64> marcados;
        for (curServicoFixo->First(); !curServicoFixo->Eof(); curServicoFixo->Next()) {
            FProgresso->IncProgressoParcial();
            // The months are a list separated by semicolons, possibly with one at either end:
            // ";1;6;12;" becomes "1;6;12" and is due when the base month is June. An empty list
            // matches no month, so the service is skipped.
            QString periodo = ValorTexto(curServicoFixo, ix.PeriodoServicoFixo).trimmed();
            if (periodo.startsWith(QLatin1Char(';')))
                periodo.remove(0, 1);
            if (periodo.endsWith(QLatin1Char(';')))
                periodo.chop(1);
            bool noMes = false;
            for (const QStringView parte : QStringView(periodo).tokenize(u';')) { // no copy of each month
                bool ok = false;
                const int mes = parte.trimmed().toInt(&ok);
                // toInt gives 0 for text that is not a number; replacing it with -1 keeps an empty
                // or damaged part from matching any value month() can return, including the 0 of
                // an invalid date.
                if ((ok ? mes : -1) == FDataBase.month()) {
                    noMes = true;
                    break;
                }
            }
            if (!noMes)
                continue;
            const int cliente = ValorInt(curServicoFixo, ix.CodigoCliente);
            const int servico = ValorInt(curServicoFixo, ix.CodigoServicoEscrit);
            const QString nome = ValorTexto(curServicoFixo, ix.RazaoSocialCliente);
            // The pair is service first, then client, here and in the marcados calls below; the
            // order has to stay the same for the lookups to agree.
            const bool jaFaturado = FFaturadosNoMes.contains(Par(servico, cliente));
            // Only a pair billed before this run is refused. A service repeated for the client
            // inside the same run passes this test and is billed each time it occurs.
            if (!Sim(ValorTexto(curServicoFixo, ix.PodeDuplicarSN)) && jaFaturado) {
                RegistrarMensagem(tmAviso,
                                  L("Serviço fixo %1 - %2, cliente %3 - %4, configurado para não faturar duplicado no "
                                    "período!")
                                      .arg(servico)
                                      .arg(DescricaoServico(servico))
                                      .arg(cliente)
                                      .arg(nome),
                                  false);
                continue;
            }
            if (jaFaturado)
                // Allowed, but said: a second run for a month already billed bills these again.
                RegistrarMensagem(tmAviso,
                                  L("Serviço fixo %1 - %2, cliente %3 - %4, já faturado no período: faturado "
                                    "novamente (Faturamento Duplicado p/ Período = Sim).")
                                      .arg(servico)
                                      .arg(DescricaoServico(servico))
                                      .arg(cliente)
                                      .arg(nome),
                                  false);
            // Registers a pair once per run, even if several fixed rows repeat it, and leaves out
            // pairs already billed in the month.
            if (!jaFaturado && !marcados.contains(Par(servico, cliente))) {
                marcados.insert(Par(servico, cliente));
                cdsServicoFixoFaturado.AppendRow({FCodigoEscrit, cliente, servico, competencia});
            }
            const QVariant reajuste = Valor(curServicoFixo, ix.CompetUltimoReajuste);
            // The current value applies when there is no adjustment date or when the adjustment is
            // in force on the issue date, that day included. An invoice issued in March for a
            // service whose adjustment is dated April still uses the previous value.
            const bool reajustado =
                nValor::IsNull(reajuste) || nValor::AsDate(reajuste, L("COMPETULTIMOREAJUSTE")) <= FDataEmissao;
            const Decimal valor =
                ValorDecimal(curServicoFixo, reajustado ? ix.ValorServicoFixo : ix.ValorAnteriorServico);
            AdicionarItemServicoFixo(servico, cliente, nome, true, valor);
        }
        cdsServicoFixoFaturado.SetIndexFieldNames(indiceFaturado);
    }

    // Balance-sheet fee: a rate over each client's fee-base services.
    if (FGerarHonorarioBalanco && curServicoFixo && !curServicoFixo->IsEmpty()) {
        FProgresso->ConfigurarProgressoParcial(*curServicoFixo, L("Gerando itens do Honorário de Balanço"));
        // The percentage becomes a factor with ten decimals: 8.5 gives 0.085, so a base of 1200.00
        // yields a fee of 102.00. Rounding to cents happens once, on the final product.
        const Decimal taxa = FPorcentagemHB.Div(Decimal(100), 10);
        const auto &ix = ixServicoFixo;
        Decimal base;
        curServicoFixo->First();
        // Sums per client with a control break, which needs all rows of a client to be next to
        // each other; a client split in two blocks would get two separate fees. Rows count here
        // whatever their billing months are, and with the current value of the service.
        while (!curServicoFixo->Eof()) {
            FProgresso->IncProgressoParcial();
            const int cliente = ValorInt(curServicoFixo, ix.CodigoCliente);
            const int servico = ValorInt(curServicoFixo, ix.CodigoServicoEscrit);
            const QString nome = ValorTexto(curServicoFixo, ix.RazaoSocialCliente);
            // Both the service and the client's contract must allow the balance fee. The Localizar
            // calls come before the reads because they position the rows being read.
            if (LocalizarServico(servico) && Sim(ValorTexto(curServicoEscrit, ixServicoEscrit.HonorarioBalanco)) &&
                LocalizarContrato(cliente) && Sim(ValorTexto(curServicoContrato, ixServicoContrato.HonorarioBalanco))) {
                const int tipo = ValorInt(curServicoEscrit, ixServicoEscrit.TipoServico, 1);
                const Decimal v =
                    ConverterValorMoeda(cliente, servico, ValorDecimal(curServicoFixo, ix.ValorServicoFixo));
                // A negative service type is a deduction: services of 1000.00 and 200.00, the
                // second with a negative type, leave a base of 800.00.
                base += tipo < 0 ? -v : v;
            }
            // The cursor moves on before the fee is billed, since the next row is what shows
            // whether the client has ended. This is why client and name were copied to local
            // variables first.
            curServicoFixo->Next();
            const bool fimCliente = curServicoFixo->Eof() || ValorInt(curServicoFixo, ix.CodigoCliente) != cliente;
            if (fimCliente) {
                // A base of zero or less produces no fee item, for instance when the deductions
                // use up the services.
                if (base.Sign() > 0) {
                    FAdicionandoHonorario = true;
                    try {
                        AdicionarItemServicoFixo(FHBCodigoServicoEscrit, cliente, nome, false,
                                                 Nutil::RoundValor(base * taxa, 2));
                    } catch (...) {
                        // The flag is cleared on failure too; left set, it would make later fixed
                        // items lose their description complement.
                        FAdicionandoHonorario = false;
                        throw;
                    }
                    FAdicionandoHonorario = false;
                }
                // Reset even when no fee was due, otherwise a negative remainder would reduce the
                // next client's base.
                base = Decimal();
            }
        }
    }

    // Runs before the index is restored, because the variable items search with the same key.
    if (FGerarValoresServicoVariavel && curServicoVariavel)
        GerarItensServicoVariavel();

    cdsServicoNotaItem.SetIndexFieldNames(FIndexFieldNameAntes);
    IncProgressoTotal();
}

void TKalvoDPGerarNotaFiscal::GerarItensServicoVariavel()
{
    GerarItensVariaveis(curServicoVariavel, ixServicoVariavel, false);
}

// Generates items from the presumed-income dataset with the same routine as the variable services.
// FPresumido has to be set before the call, as it is used without a test. The merge index is put
// in place here because this path does not go through GerarItensNota.
void TKalvoDPGerarNotaFiscal::GerarItensPresumido()
{
    FIndexFieldNameAntes = cdsServicoNotaItem.IndexFieldNames();
    cdsServicoNotaItem.SetIndexFieldNames(L("CODIGOCLIENTE;CODIGOSERVICOESCRIT;FIXOVARIAVEL;VALORUNITSERVNOTAITEM"));
    TnClientDataSet *c = FPresumido;
    // Maps columns by name, with -1 for one that the dataset does not have. SitAntecipacao is not
    // mapped below; the presumido argument keeps GerarItensVariaveis from reading it.
    const auto col = [c](const char *nome) {
        const TnField *f = c->FindField(L(nome));
        return f ? f->Index() : -1;
    };
    TnColunasServicoVariavel ix;
    ix.CodigoCliente = col("CODIGOCLIENTE");
    ix.CodigoServicoEscrit = col("CODIGOSERVICOESCRIT");
    ix.QtdadeServVar = col("QTDADESERVVAR");
    ix.ValorUnitServVar = col("VALORUNITSERVVAR");
    ix.ValorTotalServVar = col("VALORTOTALSERVVAR");
    ix.RazaoSocialCliente = col("NOMECLIENTE");
    ix.ObservServVar = col("OBSERVSERVVAR");
    ix.DataServVar = col("DATASERVVAR");
    ix.SeqServVar = col("SEQSERVVAR");
    GerarItensVariaveis(c, ix, true);
    cdsServicoNotaItem.SetIndexFieldNames(FIndexFieldNameAntes);
    IncProgressoTotal();
}

// The items of variable-service rows. A presumed-income row names its client itself and has no advance
// situation; a registered variable service takes the name from the client register.
void TKalvoDPGerarNotaFiscal::GerarItensVariaveis(TnClientDataSet *c, const TnColunasServicoVariavel &ix,
                                                  bool presumido)
{
    FProgresso->ConfigurarProgressoParcial(*c, L("Gerando itens do Serviço Variável"));
    for (c->First(); !c->Eof(); c->Next()) {
        FProgresso->IncProgressoParcial();
        const int cliente = ValorInt(c, ix.CodigoCliente);
        const int servico = ValorInt(c, ix.CodigoServicoEscrit);
        QString nome;
        if (presumido)
            nome = ValorTexto(c, ix.RazaoSocialCliente);
        else if (LocalizarCliente(cliente))
            nome = ValorTexto(curCliente, ixCliente.RazaoSocialCliente);
        Decimal q = ValorDecimal(c, ix.QtdadeServVar);
        int forma = 1;
        bool agrupado = false;
        const int faturado = ServicoFaturado(servico, forma, agrupado);
        // A grouped service whose formaQtdade is 0 contributes value but no quantity, so its item
        // starts at quantity 0 with the unit value equal to the total.
        if (agrupado && forma == 0)
            q = Decimal();
        const Decimal total = ValorDecimal(c, ix.ValorTotalServVar);
        // Derived from the row's total instead of taken from its unit price column: a total of
        // 100.00 for quantity 3 gives 33.33.
        const Decimal u = Nutil::RoundValor(total.Div(q.IsZero() ? Decimal(1) : q, 10), 2);
        // This is the quantity added when the row is merged. A new item takes q itself, so
        // formaQtdade affects an ungrouped service only from its second row on.
        const Decimal a = q * Decimal(forma);
        const int sit = presumido ? 0 : ValorInt(c, ix.SitAntecipacao, 1);
        const QVariant seq = Valor(c, ix.SeqServVar), data = Valor(c, ix.DataServVar);
        bool achou = false;
        // Value 1 merges by client and billed service alone, so a variable amount can join an item
        // created by a fixed service. Value 2 also requires a variable item with the source row's
        // unit price. Any other value gives each row its own item, and 3 additionally carries over
        // the row's observation.
        if (FDetalhaItens == 1)
            achou = cdsServicoNotaItem.FindKey({cliente, faturado});
        else if (FDetalhaItens == 2)
            achou = cdsServicoNotaItem.FindKey({cliente, faturado, L("V"), Valor(c, ix.ValorUnitServVar)});
        if (achou)
            SomarItemNota(total, a);
        else
            InserirItemNota(false, faturado, servico, cliente, sit, q, u, total, nome, L("V"),
                            FDetalhaItens == 3 ? ValorTexto(c, ix.ObservServVar) : QString(), seq, data);
        // Done after the item exists and outside the choice above, so merged rows are linked as
        // well.
        VincularServicoVariavel(faturado, servico, u, data, seq, cliente);
        // As with fixed services, a zero-value row keeps the original service, here with the date
        // and sequence that identify the source row.
        if (agrupado)
            InserirItemNota(true, servico, servico, cliente, 0, Decimal(), Decimal(), Decimal(), nome, L("V"),
                            QString(), seq, data);
    }
}
