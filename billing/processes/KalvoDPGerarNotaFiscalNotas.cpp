// Invoice generation: the items split into numbered invoices with their totals and bases, and the variable-service
// links.
#include "billing/model/KalvoMensagens.h"
#include "billing/processes/KalvoDPGerarNotaFiscal.h"

#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/Connection.h"
#include "framework/data/Nutildb.h"

#include <QLocale>
#include <QRegularExpression>

#include <functional>

using KalvoMensagens::NumerosEsgotados;

namespace
{

// Reads a yes/no setting kept as text: " 1 " counts as yes, while an empty text, "0" or "S" counts
// as no.
bool Sim(const QString &v)
{
    return v.trimmed() == QLatin1String("1");
}

// Pads with zeros to four digits for the messages: 37 gives "0037". A longer code such as 12345 is
// not cut.
QString Codigo4(int codigo)
{
    return QStringLiteral("%1").arg(codigo, 4, 10, QLatin1Char('0'));
}

// "##,###,##0.00" with the separators of the formatting locale.
QString FormatarValor(const Decimal &valor)
{
    const QLocale loc;
    const QString texto = valor.ToString(2); // "-1234.50"
    // The sign is taken off before grouping, because it would count as a digit: "-123" would
    // otherwise get a separator right after the minus.
    const bool negativo = texto.startsWith(QLatin1Char('-'));
    const QString abs = negativo ? texto.mid(1) : texto;
    const qsizetype ponto = abs.indexOf(QLatin1Char('.'));
    const QString inteiro = abs.left(ponto), fracao = abs.mid(ponto + 1);
    QString agrupado;
    for (qsizetype i = 0; i < inteiro.size(); ++i) {
        // A separator goes in when the number of digits still to write is a multiple of three. For
        // "1234" that is at i = 1, with three left, giving 1.234 where the locale groups with a
        // point. The test i > 0 keeps "123" from starting with a separator.
        if (i > 0 && (inteiro.size() - i) % 3 == 0)
            agrupado += loc.groupSeparator();
        agrupado += inteiro.at(i);
    }
    return (negativo ? QStringLiteral("-") : QString()) + agrupado + loc.decimalPoint() + fracao;
}

// Whether a chosen-values text ("1", "2", "1;2" ...) names `valor`.
bool Nomeia(const QString &escolhas, const QString &valor)
{
    // The text is split and compared by whole entries, so "1;2" names both "1" and "2", but "12"
    // names neither. An empty text names nothing.
    static const QRegularExpression sep(QStringLiteral("[;,\\s]+"));
    return escolhas.split(sep, Qt::SkipEmptyParts).contains(valor);
}

} // namespace

// The invoice being built while DividirNotas visits the items.
struct TKalvoDPGerarNotaFiscal::TnTotaisNota {
    // Both servicos and descontos grow by non-negative amounts: a discount is added by its
    // absolute value, so the gross value of the invoice is servicos minus descontos.
    Decimal servicos, descontos, antecipado;
    Decimal baseIRRF, baseINSS, baseCSLL, basePIS, baseCOFINS, baseISS, baseISSRetido;
    QString stt;
    void Limpar() { *this = TnTotaisNota(); }
};

namespace
{
// One item as DividirNotas visits it.
struct TnVisita {
    // Bookmark of the item's row. It finds the row again at the end of DividirNotas, when the
    // dataset is no longer in visit order.
    int rec = -1;
    int cliente = 0;
    int servico = 0;
    QString codigoMunicipal; // as read; replaced by an ISS exception's code
    // Set when codigoMunicipal differs in origin from the row, so that the new code is written
    // back after the visit and not during it.
    bool codigoAlterado = false;
    // Marks the row for deletion after the visit. Deleting at once would shift the record numbers
    // by which the visit finds its rows.
    bool excluir = false;
};
} // namespace

// Tests the code of the item being visited, so DividirNotas must have set FCodigoMunicipalAtual
// first, including the replacement by an ISS exception's code.
bool TKalvoDPGerarNotaFiscal::CodigoMunicipalTemCnae()
{
    return FCodigoMunicipalAtual.contains(QLatin1Char('|'));
}

// Depends on the current row of curCliente, so the client must be located before the call. State
// and municipality code must match for both client and office; one mismatch sends the ISS base to
// the normal column instead of the retained one.
bool TKalvoDPGerarNotaFiscal::IssRetidoNoMunicipio()
{
    return ValorTexto(curCliente, ixCliente.SiglaEstado).trimmed().compare(L("SC"), Qt::CaseInsensitive) == 0 &&
           ValorInt(curCliente, ixCliente.CodigoMunic) == 137 &&
           SiglaEstadoEscritorio().compare(L("SC"), Qt::CaseInsensitive) == 0 && CodigoMunicEscritorio() == 137;
}

// Tells DividirNotas whether an invoice whose discounts exceed its services, or that lacks a
// needed municipal code, is kept. A process run answers no. Otherwise the report's identification
// decides, taken after its first backslash and compared without regard to case; with no such
// report the text stays empty and the answer is yes.
bool TKalvoDPGerarNotaFiscal::IncluirComBonificacaoMaior()
{
    if (FEhProcesso)
        return false;
    QString id;
    if (auto *r = RelatorioProcessoAs<TnRelatorioGerarNotaFiscal>())
        id = r->IdentificacaoRelatorio();
    const qsizetype barra = id.indexOf(QLatin1Char('\\'));
    if (barra >= 0)
        id = id.mid(barra + 1);
    return id.trimmed().toUpper() != L("NPERORCONFERENCIAMOVIMENTO");
}

// The cursor must stand on the first row of the client and service, in an order that puts rows of
// the same pair side by side, since just the next row is compared. FStrList gets the two exception
// codes when the answer is true and is left as it was otherwise, so read it right after a true
// result.
bool TKalvoDPGerarNotaFiscal::ServicoEmExcecaoDuplicada(TnClientDataSet *cursor, const QString &campoExcecao)
{
    const int recNo = cursor->RecNo();
    const TnField *fCliente = cursor->FindField(L("CODIGOCLIENTE"));
    const TnField *fServico = cursor->FindField(L("CODIGOSERVICOESCRIT"));
    const TnField *fExcecao = cursor->FindField(campoExcecao);
    const int cliente = fCliente->AsInteger(), servico = fServico->AsInteger();
    // Read before Next, because the field objects follow the cursor to the next row.
    const QString primeira = fExcecao->AsString();
    cursor->Next();
    const bool dupla = !cursor->Eof() && fCliente->AsInteger() == cliente && fServico->AsInteger() == servico;
    if (dupla) {
        if (!FStrList)
            FStrList = std::make_unique<QStringList>();
        *FStrList = {primeira, fExcecao->AsString()};
    }
    // The caller goes on to read base, rate and codes from this cursor, so it must be back on the
    // row where it started.
    cursor->SetRecNo(recNo);
    return dupla;
}

// Deletes the items whose total is zero and leaves a warning for each. It moves the cursor and
// changes the index for a while, so it must not be called while another loop walks the items.
void TKalvoDPGerarNotaFiscal::ExcluirItensValorZero()
{
    const auto &f = fdItem;
    // Usually there is none: then the items need no visit in value order.
    bool algum = false;
    for (cdsServicoNotaItem.First(); !algum && !cdsServicoNotaItem.Eof(); cdsServicoNotaItem.Next())
        algum = f.CENTRALIZADO->AsInteger() != 1 && f.VALORTOTALSERVNOTAITEM->AsDecimal().IsZero();
    if (!algum)
        return;
    // The caller's order is kept here and put back at the end, since the deletion pass runs in
    // unit value order.
    const QString antes = cdsServicoNotaItem.IndexFieldNames();
    cdsServicoNotaItem.SetIndexFieldNames(L("VALORUNITSERVNOTAITEM"));
    cdsServicoNotaItem.First();
    while (!cdsServicoNotaItem.Eof()) {
        // A centralised row names a service whose value went into its group's item: it travels with the invoice.
        if (f.CENTRALIZADO->AsInteger() == 1 || !f.VALORTOTALSERVNOTAITEM->AsDecimal().IsZero()) {
            cdsServicoNotaItem.Next();
            continue;
        }
        RegistrarMensagem(
            tmAviso,
            L("Serviço %1 %2 - %3, cliente %4 - %5, com valor zero, Item da Nota de Serviço não foi "
              "gerado. Favor verificar!")
                .arg(f.FIXOVARIAVEL->AsString().compare(L("F"), Qt::CaseInsensitive) == 0 ? L("fixo") : L("variável"))
                .arg(f.CODIGOSERVICOESCRIT->AsInteger())
                .arg(f.DESCRSERVICOESCRIT->AsString())
                .arg(f.CODIGOCLIENTE->AsInteger())
                .arg(f.NOMECLIENTE->AsString()),
            false);
        // No Next after this: the deletion leaves the cursor on the following row, and a further
        // step would skip it.
        cdsServicoNotaItem.Delete();
    }
    cdsServicoNotaItem.SetIndexFieldNames(antes);
}

// Shows the lists gathered while an invoice was closed, then empties them so that the same client
// is not reported again. Dropping a client fills one of the three lists, and DividirNotas calls
// this after each closing, so the first two do not compete there.
void TKalvoDPGerarNotaFiscal::MostrarListasClientes()
{
    if (!FClientesNaoInseridosSC.trimmed().isEmpty())
        MsgTree(tmInformacao,
                L("Clientes não inseridos (Falta configurar o Contrato do Cliente): ") + FClientesNaoInseridosSC);
    else if (!FClientesNaoInseridos.isEmpty())
        MsgTree(tmInformacao,
                L("Clientes não inseridos (Bonificação maior que Valor do Serviço): ") + FClientesNaoInseridos);
    if (!FServicoSemCodigo.isEmpty())
        MsgTree(tmInformacao, L("Clientes com serviço sem código municipal: ") + FServicoSemCodigo);
    FClientesNaoInseridosSC.clear();
    FClientesNaoInseridos.clear();
    FServicoSemCodigo.clear();
}

// Visits the items in a fixed order and gives each the current invoice number and a sequence.
// Totals and bases gather in t until the client changes or, where the system splits by it, the
// municipal code. The invoice is then added to cdsServicoNota, or the client is dropped with all
// its items and invoices. Changes that would disturb the order wait until the loop is over.
// FNumeroNota must hold the first free number on entry.
void TKalvoDPGerarNotaFiscal::DividirNotas()
{
    TnClientDataSet &itens = cdsServicoNotaItem;
    const auto &fi = fdItem;
    FProgresso->ConfigurarProgressoParcial(itens, L("Calculando base dos impostos"));
    TnTotaisNota t;
    if (curCliente->IndexFieldNames().compare(L("CODIGOCLIENTE"), Qt::CaseInsensitive) != 0)
        curCliente->SetIndexFieldNames(L("CODIGOCLIENTE"));

    // Must come before the visit list is built: a row deleted later would leave the list pointing
    // at wrong record numbers.
    ExcluirItensValorZero();

    const QString indiceRun = itens.IndexFieldNames();
    // Puts the run's index back on every way out, including the exception thrown when the invoice
    // numbers run out.
    struct TnRestaurar {
        TnClientDataSet &ds;
        QString indice;
        ~TnRestaurar() { ds.SetIndexFieldNames(indice); }
    } restaurar{itens, indiceRun};
    // Items of one invoice must be neighbours, because the end of an invoice is found by looking
    // at the next item alone. In name order the client code follows the name, which keeps two
    // clients of the same name apart.
    itens.SetIndexFieldNames(FOrdenacao == 1
                                 ? L("CODIGOCLIENTE;CODIGOMUNICIPAL;CODIGOSERVICOESCRIT;SEQSERVVAR")
                                 : L("NOMECLIENTE;CODIGOCLIENTE;CODIGOMUNICIPAL;CODIGOSERVICOESCRIT;SEQSERVVAR"));

    // The order of the visit is fixed now: later changes to an item do not move it.
    std::vector<TnVisita> visita;
    visita.reserve(size_t(itens.RecordCount()));
    for (itens.First(); !itens.Eof(); itens.Next())
        visita.push_back({itens.Bookmark(), fi.CODIGOCLIENTE->AsInteger(), fi.CODIGOSERVICOESCRIT->AsInteger(),
                          fi.CODIGOMUNICIPAL->AsString(), false, false});

    // Office values read once.
    const auto aliq = [this](const char *c) {
        const QVariant v = Escritorio(L(c));
        return nValor::IsNull(v) ? Decimal() : nValor::AsDecimal(v, L(c));
    };
    // Here just the sign of each office rate matters: a missing or zero rate keeps the item out of
    // that tax's base. The tax amounts are not calculated in this method.
    const bool irrfOffice = aliq("ALIQIRRF").Sign() > 0, inssOffice = aliq("ALIQINSS").Sign() > 0,
               csllOffice = aliq("ALIQCSLL").Sign() > 0, pisOffice = aliq("ALIQPIS").Sign() > 0,
               cofinsOffice = aliq("ALIQCOFINS").Sign() > 0, issOffice = aliq("ALIQISS").Sign() > 0;
    const bool contabiliza = Sim(nValor::AsString(Escritorio(L("CONTABILIZA"))));
    const bool divide = SistemaDivideCodigoMunicipal();

    FClientesNaoInseridos.clear();
    FClientesNaoInseridosSC.clear();
    FServicoSemCodigo.clear();
    FSeqServNotaItem = 1;
    FNotasDoCliente.clear();
    QSet<int> descartados;
    // Holds the contract result for the client of the open invoice. It is set here for the first
    // one and renewed after each closing for the next.
    FAchouServicoContrato = !visita.empty() && LocalizarContrato(visita.front().cliente);
    if (!visita.empty())
        LocalizarCliente(visita.front().cliente);

    struct TnExcecao {
        TnClientDataSet *cursor;
        decltype(ixExcecaoISS) *ix;
        TnClientDataSet *tmp;
        TnCamposExcecao *f;
        const char *nome, *campo;
    };
    // The positions matter: 0 is IRRF, 1 is INSS and 2 is ISS. temExc, FExcecoesSemServico,
    // semServicoAvisado and the test e == 2 rely on this order.
    TnExcecao excecoes[] = {
        {curServContrExcecaoIRRF, &ixExcecaoIRRF, &cdsTmpExcecaoIRRF, &fdExcIRRF, "IRRF", "CODIGOEXCECAOIRRF"},
        {curServContrExcecaoINSS, &ixExcecaoINSS, &cdsTmpExcecaoINSS, &fdExcINSS, "INSS", "CODIGOEXCECAOINSS"},
        {curServContrExcecaoISS, &ixExcecaoISS, &cdsTmpExcecaoISS, &fdExcISS, "ISS", "CODIGOEXCECAOISS"},
    };

    // Removes the exception rows collected for an invoice number that is not used.
    const auto descartarExcecoes = [&](int numero) {
        // The key names the invoice without the exception code, so it matches each exception of
        // that invoice in turn until none is left.
        for (TnExcecao &e : excecoes)
            while (e.tmp->FindKey({FCodigoEscrit, FSerie, numero}))
                e.tmp->Delete();
    };

    QSet<int> semServicoAvisado[3];
    int servicoAnterior = 0;
    for (size_t k = 0; k < visita.size(); ++k) {
        TnVisita &it = visita[k];
        FProgresso->IncProgressoParcial();
        if (it.excluir)
            continue;
        // Record numbers start at 1, so visit 0 is record 1. The number and sequence posted below
        // are not part of the index, so posting them does not move the row.
        itens.SetRecNo(int(k) + 1); // nothing moved: the view still holds the visit order
        LocalizarCliente(it.cliente);
        bool temExc[3];
        // The client code alone is searched, so this is true when the client has an exception row
        // for any service. It also takes IRRF, INSS and ISS out of the normal base calculation
        // further down.
        for (int e = 0; e < 3; ++e)
            temExc[e] = !excecoes[e].cursor->IsEmpty() && excecoes[e].cursor->FindKey({it.cliente});
        const bool centralizado = fi.CENTRALIZADO->AsInteger() == 1;

        // Checked when an item needs a number, not when the last one is used up, so a run that
        // ends exactly on the highest number still succeeds.
        if (FNumerosEsgotados)
            throw EnException(NumerosEsgotados(FSerie));
        itens.Edit();
        fi.NUMERONS->SetAsInteger(FNumeroNota);
        // A centralised row carries the invoice number but sequence 0, and does not use up a
        // sequence number.
        fi.SEQSERVNOTAITEM->SetAsInteger(centralizado ? 0 : FSeqServNotaItem);
        itens.Post();
        FCodigoMunicipalAtual = it.codigoMunicipal;

        if (!centralizado) {
            const bool achouServico = LocalizarServico(it.servico);
            const Decimal total = fi.VALORTOTALSERVNOTAITEM->AsDecimal();
            // A type below 1 turns the value into a discount: a total of 100 becomes -100 and adds
            // 100 to descontos. A service that is not found, or has no type, counts as type 1. A
            // negative total of a normal service also ends up among the discounts.
            const int tipo = achouServico ? ValorInt(curServicoEscrit, ixServicoEscrit.TipoServico, 1) : 1;
            const Decimal assinado = tipo < 1 ? -total : total;
            if (assinado.Sign() >= 0)
                t.servicos += assinado;
            else
                t.descontos += assinado.Abs();
            if (fi.SITANTECIPACAO->AsInteger() == 2)
                t.antecipado += assinado;

            // For each tax there are three cases: the service is listed in the client's exceptions
            // and its values are gathered, the client has exceptions but not for this service,
            // which is an error, or the client has a link without any service, which gives one
            // warning.
            for (int e = 0; e < 3; ++e) {
                TnExcecao &x = excecoes[e];
                const auto &ix = *x.ix;
                if (temExc[e] && x.cursor->FindKey({it.cliente, it.servico})) {
                    if (ServicoEmExcecaoDuplicada(x.cursor, L(x.campo)))
                        RegistrarMensagem(tmErro,
                                          L("Cliente %1: tem o serviço %2 configurado nas exceções %3 %4 e %5.")
                                              .arg(Codigo4(it.cliente))
                                              .arg(it.servico)
                                              .arg(L(x.nome), FStrList->value(0), FStrList->value(1)),
                                          true);
                    const Decimal positivo = assinado.Sign() >= 0 ? assinado : Decimal();
                    const Decimal negativo = assinado.Sign() < 0 ? assinado.Abs() : Decimal();
                    // The base comes from the unsigned-by-type total, with the exception's own
                    // factor deciding the sign: a total of 100 gives 100 for factor 1, -100 for -1
                    // and nothing for 0 or a missing value.
                    const Decimal base = total * Decimal(ValorInt(x.cursor, ix.Base, 0));
                    const int codigo = ValorInt(x.cursor, ix.CodigoExcecao);
                    TnCamposExcecao &f = *x.f;
                    // There is one row per invoice and exception code. Two services of 100 and 50
                    // under the same exception end as one row with a service value of 150.
                    if (x.tmp->FindKey({FCodigoEscrit, FSerie, FNumeroNota, codigo})) {
                        x.tmp->Edit();
                        f.VALORSERVICO->SetAsDecimal(f.VALORSERVICO->AsDecimal() + positivo);
                        f.VALORBONIF->SetAsDecimal(f.VALORBONIF->AsDecimal() + negativo);
                        f.BASEIMPOSTO->SetAsDecimal(f.BASEIMPOSTO->AsDecimal() + base);
                        x.tmp->Post();
                    } else {
                        // The row is filled by field position, so it needs one slot for each field
                        // of the dataset; slots not set below stay null.
                        QVariantList v(x.tmp->FieldCount());
                        v[f.CODIGOESCRIT->Index()] = FCodigoEscrit;
                        v[f.SERIENS->Index()] = FSerie;
                        v[f.NUMERONS->Index()] = FNumeroNota;
                        v[f.CODIGOEXCECAO->Index()] = codigo;
                        v[f.CODIGOIMPOSTO->Index()] = Valor(x.cursor, ix.CodigoImposto);
                        v[f.VARIACAOIMPOSTO->Index()] = Valor(x.cursor, ix.VariacaoImposto);
                        v[f.VALORSERVICO->Index()] = QVariant::fromValue(positivo);
                        v[f.VALORBONIF->Index()] = QVariant::fromValue(negativo);
                        v[f.BASEIMPOSTO->Index()] = QVariant::fromValue(base);
                        v[f.VALORIMPOSTO->Index()] = QVariant::fromValue(Decimal());
                        v[f.ALIQIMPOSTO->Index()] = QVariant::fromValue(ValorDecimal(x.cursor, ix.Aliquota));
                        // These fields exist for the ISS exceptions; the pointer is null for a
                        // table without them.
                        if (f.NORMALRETIDO) {
                            // Three characters are enough for the longest choice, "1;2", which
                            // Nomeia takes apart when the invoice is closed.
                            v[f.NORMALRETIDO->Index()] = ValorTexto(x.cursor, ix.NormalRetido).left(3);
                            v[f.CFGVALMINISSRETIDO->Index()] = Valor(x.cursor, ix.CfgValorMinimoIssRetido);
                            v[f.VALMINISSRETIDO->Index()] = Valor(x.cursor, ix.ValorMinimoIssRetido);
                        }
                        x.tmp->AppendRow(v);
                    }
                    // The ISS exception brings its own municipal code. It counts at once for the
                    // format check and the split test below, while the row itself is updated after
                    // the loop, as the code is part of the visit index.
                    if (e == 2) {
                        it.codigoMunicipal = ValorTexto(x.cursor, ix.CodigoMunicipal);
                        it.codigoAlterado = true;
                        FCodigoMunicipalAtual = it.codigoMunicipal;
                    }
                } else if (temExc[e]) {
                    RegistrarMensagem(tmErro,
                                      L("Cliente %1: não tem o serviço %2 configurado em nenhuma das exceções %3.")
                                          .arg(Codigo4(it.cliente))
                                          .arg(it.servico)
                                          .arg(L(x.nome)),
                                      true);
                } else if (const auto sem = FExcecoesSemServico[e].constFind(it.cliente);
                           sem != FExcecoesSemServico[e].cend() && !semServicoAvisado[e].contains(it.cliente)) {
                    // Linked, but its grid lists no service: it applies to nothing, and the clerk is told once.
                    semServicoAvisado[e].insert(it.cliente);
                    RegistrarMensagem(tmAviso, KalvoMensagens::ExcecaoSemServicos(Codigo4(it.cliente), L(x.nome), *sem),
                                      false);
                }
            }

            // Bases.
            const auto flag = [&](int ix) { return achouServico && Sim(ValorTexto(curServicoEscrit, ix)); };
            // Locating the contract also places curServicoContrato on the row that contrato reads.
            // Office rate, service flag and contract flag must all agree before a value enters a
            // base.
            if (FAchouServicoContrato && LocalizarContrato(it.cliente)) {
                const auto contrato = [&](int ix) { return Sim(ValorTexto(curServicoContrato, ix)); };
                const auto &sc = ixServicoContrato;
                const auto &se = ixServicoEscrit;
                // With exceptions for this client the base comes from the exception rows added at
                // closing; adding the item here too would count it twice.
                if (!temExc[0] && irrfOffice && flag(se.IRRF) && contrato(sc.IRRF))
                    t.baseIRRF += assinado;
                if (!temExc[1] && inssOffice && flag(se.INSS) && contrato(sc.INSS))
                    t.baseINSS += assinado;
                if (csllOffice && flag(se.CSLL) && contrato(sc.CSLL))
                    t.baseCSLL += assinado;
                if (pisOffice && flag(se.PIS) && contrato(sc.PIS))
                    t.basePIS += assinado;
                if (cofinsOffice && flag(se.COFINS) && contrato(sc.COFINS))
                    t.baseCOFINS += assinado;
            }
            // ISS asks for no contract flag, so it stands outside the contract block. The item
            // goes to one of the two ISS bases, not both.
            if (!temExc[2] && issOffice && flag(ixServicoEscrit.ISS)) {
                if (IssRetidoNoMunicipio())
                    t.baseISSRetido += assinado;
                else
                    t.baseISS += assinado;
            }
        }

        if (FSistemaNFSe == 18 && !CodigoMunicipalTemCnae())
            RegistrarMensagem(tmErro,
                              L("Serviço %1: deve possuir um código municipal com o seguinte formato: Código "
                                "Atividade | Identificador CNAE")
                                  .arg(Codigo4(it.servico)),
                              true);

        // An observation such as "STT 123" gives " 123", which is trimmed and put before the
        // invoice observation at closing. If several items have one, the last visited wins.
        const QString obs = fi.OBSSERVNOTAITEM->AsString();
        if (obs.startsWith(L("STT"), Qt::CaseInsensitive))
            t.stt = obs.mid(3);

        servicoAnterior = it.servico;
        FCodMunicipalAnt = it.codigoMunicipal;
        if (!centralizado)
            ++FSeqServNotaItem;

        // Looks ahead to decide whether this item ends the invoice. A client with codes A, A and B
        // gets two invoices when the system splits by code, and one otherwise.
        const TnVisita *proximo = k + 1 < visita.size() ? &visita[k + 1] : nullptr;
        FCriaNota =
            !proximo || proximo->cliente != it.cliente || (divide && proximo->codigoMunicipal != FCodMunicipalAnt);
        if (!FCriaNota)
            continue;

        // Close the invoice, or drop the client.
        const bool faltaCodigo = divide && FCodMunicipalAnt.trimmed().isEmpty();
        // Equal amounts are accepted: services of 100 with discounts of 100 still make an invoice
        // with a gross value of zero.
        const bool bonificacaoMaior = t.descontos > t.servicos;
        bool descartar = false;
        // A missing contract drops the client in any case; the other two reasons can be overruled
        // by IncluirComBonificacaoMaior.
        if ((bonificacaoMaior || faltaCodigo) && !IncluirComBonificacaoMaior())
            descartar = true;
        else if (!FAchouServicoContrato)
            descartar = true;

        if (descartar) {
            const int cliente = it.cliente;
            descartados.insert(cliente);
            // All items of the client are marked, including those visited earlier under another
            // municipal code, because the whole client is left out.
            for (TnVisita &v : visita)
                if (v.cliente == cliente)
                    v.excluir = true;
            // The current number was not used by an invoice row, and it is not raised in this
            // branch, so the next invoice takes it. Exception rows left under it would be added to
            // that invoice's bases.
            descartarExcecoes(FNumeroNota);
            // Invoices of this client closed earlier in the run (under other municipal codes) go too.
            for (int numero : std::as_const(FNotasDoCliente)) {
                if (cdsServicoNota.Locate(L("NUMERONS"), numero))
                    cdsServicoNota.Delete();
                if (cdsServicoNotaComplem.FindKey({FCodigoEscrit, FSerie, numero}))
                    cdsServicoNotaComplem.Delete();
                descartarExcecoes(numero);
            }
            FNotasDoCliente.clear();
            // Just one reason is reported, and the missing contract comes first, then the missing
            // municipal code, then the discounts.
            if (!FAchouServicoContrato)
                FClientesNaoInseridosSC += L(" ") + QString::number(cliente);
            else if (faltaCodigo)
                FServicoSemCodigo +=
                    L(" Cliente: %1 - Código Serviço: %2").arg(Codigo4(cliente), Codigo4(servicoAnterior));
            else
                FClientesNaoInseridos +=
                    L(" Cliente: %1 - Valor Bonificação: %2 - Valor Serviço: %3")
                        .arg(Codigo4(cliente), FormatarValor(t.descontos), FormatarValor(t.servicos));
            // The next invoice starts its items at 1 whoever it belongs to.
            FSeqServNotaItem = 1;
            // Skip the rest of this client's items.
            while (k + 1 < visita.size() && visita[k + 1].cliente == cliente)
                ++k;
        } else {
            // Visits the exception rows of the current invoice. FindKey stops on the first one,
            // and the loop ends when the number, series or office changes, so the rows must be
            // ordered by that key.
            const auto somarExcecoes = [&](TnExcecao &x, const std::function<void(TnCamposExcecao &)> &somar) {
                TnClientDataSet *d = x.tmp;
                if (!d->FindKey({FCodigoEscrit, FSerie, FNumeroNota}))
                    return;
                while (!d->Eof() && x.f->NUMERONS->AsInteger() == FNumeroNota && x.f->SERIENS->AsString() == FSerie &&
                       x.f->CODIGOESCRIT->AsInteger() == FCodigoEscrit) {
                    somar(*x.f);
                    d->Next();
                }
            };
            somarExcecoes(excecoes[0], [&](TnCamposExcecao &f) { t.baseIRRF += f.BASEIMPOSTO->AsDecimal(); });
            somarExcecoes(excecoes[1], [&](TnCamposExcecao &f) { t.baseINSS += f.BASEIMPOSTO->AsDecimal(); });
            // The exception's choice decides where its base goes. With "1;2" the same amount
            // enters both the normal and the retained ISS base; with neither value it enters none.
            somarExcecoes(excecoes[2], [&](TnCamposExcecao &f) {
                const QString nr = f.NORMALRETIDO->AsString();
                if (Nomeia(nr, L("1")))
                    t.baseISS += f.BASEIMPOSTO->AsDecimal();
                if (Nomeia(nr, L("2")))
                    t.baseISSRetido += f.BASEIMPOSTO->AsDecimal();
            });

            QString observ = FObservacao;
            // With an STT text, that text and the observation together are cut to 100 characters.
            // Without one, the observation keeps its length up to the limit applied when the row
            // is filled.
            if (!t.stt.trimmed().isEmpty())
                observ = QString(t.stt.trimmed() + L(" ") + FObservacao.trimmed()).left(100);
            // Rounding happens once, when the value is stored; the totals themselves add up
            // unrounded so that small differences do not build up item by item.
            const auto r2 = [](const Decimal &d) { return QVariant::fromValue(Nutil::RoundValor(d, 2)); };
            const auto &fn = fdNota;
            QVariantList v(cdsServicoNota.FieldCount());
            const auto set = [&v](const TnField *f, const QVariant &valor) { v[f->Index()] = valor; };
            set(fn.CODIGOESCRIT, FCodigoEscrit);
            set(fn.SERIENS, FSerie);
            set(fn.NUMERONS, FNumeroNota);
            set(fn.CODIGOCLIENTE, it.cliente);
            set(fn.RAZAOSOCIALCLIENTE, ValorTexto(curCliente, ixCliente.RazaoSocialCliente).left(50));
            set(fn.DATAINICIOATIVCLIENTE, Valor(curCliente, ixCliente.DataInicioAtivCliente));
            set(fn.DATAEMISSAONS, FDataEmissao);
            set(fn.DATABASENS, FDataBase);
            set(fn.VISTAPRAZO, FFormaPgto);
            // The cash account is filled for payment form 1 when the office has accounting on;
            // otherwise the field stays null.
            if (FFormaPgto == 1 && contabiliza)
                set(fn.CODIGOCAIXACONTA, FCodigoCaixaConta);
            set(fn.VALORBRUTO, r2(t.servicos - t.descontos));
            set(fn.VALORSERVICO, r2(t.servicos));
            set(fn.VALORBONIF, r2(t.descontos));
            set(fn.VALORANTECIPADO, r2(t.antecipado));
            set(fn.CANCELADANS, L("0"));
            set(fn.IMPRESSANS, L("0"));
            set(fn.OBSERVNOTA, observ.left(455));
            set(fn.PERIODONOTA, FPeriodoBase.left(20));
            set(fn.BASEIRRF, r2(t.baseIRRF));
            set(fn.BASECSLL, r2(t.baseCSLL));
            set(fn.BASEPIS, r2(t.basePIS));
            set(fn.BASECOFINS, r2(t.baseCOFINS));
            set(fn.BASEINSS, r2(t.baseINSS));
            set(fn.BASEISS, r2(t.baseISS));
            set(fn.BASEISSRETIDO, r2(t.baseISSRetido));
            // Net value, taxes and rates start at zero, not null, and CALCULOUIMP is set to 0
            // below, since this method supplies the bases but no tax amounts.
            for (const TnField *f : {fn.VALORLIQUIDO, fn.VALORIRRF, fn.VALORCSLL, fn.VALORPIS, fn.VALORCOFINS,
                                     fn.VALORISS, fn.VALORINSS, fn.VALORISSRETIDO, fn.ALIQISSRETIDO, fn.ALIQISS,
                                     fn.ALIQIRRF, fn.ALIQINSS, fn.ALIQCSLL, fn.ALIQPIS, fn.ALIQCOFINS})
                set(f, QVariant::fromValue(Decimal()));
            set(fn.CODIGOUSUARIO, nDMConexao().CodigoUsuario());
            set(fn.DATAHORALCTO, FInicioExecucao);
            set(fn.ORIGEMDADO, 1);
            set(fn.CALCULOUIMP, 0);
            cdsServicoNota.AppendRow(v);
            // Remembered so that the invoice can be removed again if a later municipal code causes
            // the same client to be dropped.
            FNotasDoCliente.append(FNumeroNota);
            if (FSistemaNFSe != 0) {
                LocalizarContrato(it.cliente);
                LocalizarCliente(it.cliente);
                IncluirComplementoRps();
            }
            FSeqServNotaItem = 1;
            // Adding 1 to the highest 32-bit number would overflow. The flag is raised instead,
            // and the next item that needs a number stops the run.
            if (FNumeroNota < kMaiorNumeroNota)
                ++FNumeroNota;
            else
                FNumerosEsgotados = true;
        }

        // Next invoice.
        MostrarListasClientes();
        // Must come after the dropped-client message has been composed from these totals, and
        // before the next item, or the next invoice would start with old amounts.
        t.Limpar();
        // Taken anew because k may have moved past the remaining items of a dropped client.
        const TnVisita *seguinte = k + 1 < visita.size() ? &visita[k + 1] : nullptr;
        if (seguinte) {
            // The list holds numbers of one client at a time. Kept across clients, it would let a
            // later drop delete invoices that belong to someone else.
            if (seguinte->cliente != it.cliente)
                FNotasDoCliente.clear();
            LocalizarCliente(seguinte->cliente);
            FAchouServicoContrato = LocalizarContrato(seguinte->cliente);
        }
    }

    // Changes that move items in the visit order, applied now in the order rows were added.
    QHash<int, const TnVisita *> porRegistro;
    // The map points into visita, which must not grow from here on. Rows without a pending change
    // are left out, and with none at all the extra pass is skipped.
    for (const TnVisita &v : visita)
        if (v.excluir || v.codigoAlterado)
            porRegistro.insert(v.rec, &v);
    if (!porRegistro.isEmpty()) {
        itens.SetIndexFieldNames(QString());
        itens.First();
        while (!itens.Eof()) {
            const TnVisita *v = porRegistro.value(itens.Bookmark(), nullptr);
            if (v && v->excluir) {
                itens.Delete();
                // The deletion has already brought the next row under the cursor, so Next is
                // skipped.
                continue;
            }
            if (v && v->codigoAlterado) {
                itens.Edit();
                fi.CODIGOMUNICIPAL->SetAsString(v->codigoMunicipal.left(15));
                itens.Post();
            }
            itens.Next();
        }
    }

    // Fixed services count as billed in their month only when their client got an invoice.
    if (!descartados.isEmpty()) {
        // Removes the fixed-service marks of the dropped clients, so that those services are not
        // taken as billed. Next runs just when nothing was deleted, for the same reason as above.
        TnClientDataSet &ff = cdsServicoFixoFaturado;
        TnField *cli = ff.FieldByName(L("CodigoPessoaFin"));
        ff.First();
        while (!ff.Eof()) {
            if (descartados.contains(cli->AsInteger()))
                ff.Delete();
            else
                ff.Next();
        }
    }
    IncProgressoTotal();
}

// Copies invoice number and item sequence from the items to the variable-service links they came
// from. It needs the final values, so it must run after DividirNotas; items of dropped clients are
// gone by then and their links stay free.
void TKalvoDPGerarNotaFiscal::AtualizarServicosVariaveis()
{
    TnClientDataSet &links = cdsServicoVariavel;
    // The step still counts in the overall progress when there is nothing to link.
    if (links.IsEmpty()) {
        IncProgressoTotal();
        return;
    }
    TnClientDataSet &itens = cdsServicoNotaItem;
    FProgresso->ConfigurarProgressoParcial(itens, L("Atualizando itens do Serviço Variável"));
    const auto &fi = fdItem;
    const auto &fl = fdServVar;
    // The index has to fit the key searched below: detail 2 adds the unit value, detail 3
    // identifies a single launch, and other values group by client and service.
    switch (FDetalhaItens) {
    case 2:
        links.SetIndexFieldNames(L("CODIGOCLIENTE;CODIGOSERVICOESCRIT;VALORUNITSERVNOTAITEM"));
        break;
    case 3:
        links.SetIndexFieldNames(L("CODIGOCLIENTE;CODIGOSERVICOESCRIT;CODIGOSERVICOORIGINAL;DATASERVVAR;SEQSERVVAR"));
        break;
    default:
        links.SetIndexFieldNames(L("CODIGOCLIENTE;CODIGOSERVICOESCRIT"));
        break;
    }
    // A link with a number or a sequence already set is taken and is not overwritten by a later
    // item.
    const auto livre = [&] { return fl.NUMERONS->AsInteger() == 0 && fl.SEQSERVNOTAITEM->AsInteger() == 0; };
    // Neither field belongs to the indexes chosen above, so posting does not move the row, and the
    // loop below can go on with Next.
    const auto copiar = [&](int numero, int seq) {
        links.Edit();
        fl.NUMERONS->SetAsInteger(numero);
        fl.SEQSERVNOTAITEM->SetAsInteger(seq);
        links.Post();
    };
    for (itens.First(); !itens.Eof(); itens.Next()) {
        FProgresso->IncProgressoParcial();
        // A centralised row has sequence 0 and its value sits in another item, so it gives the
        // links nothing to refer to.
        if (fi.CENTRALIZADO->AsInteger() == 1)
            continue;
        const int cliente = fi.CODIGOCLIENTE->AsInteger(), servico = fi.CODIGOSERVICOESCRIT->AsInteger();
        const int numero = fi.NUMERONS->AsInteger(), seq = fi.SEQSERVNOTAITEM->AsInteger();
        // At this detail an item stands for one link, so one exact match is enough and no group is
        // walked.
        if (FDetalhaItens == 3) {
            if (links.FindKey({cliente, servico, fi.CODIGOSERVICOORIGINAL->AsInteger(), fi.DATASERVVAR->Value(),
                               fi.SEQSERVVAR->Value()}) &&
                livre())
                copiar(numero, seq);
            continue;
        }
        QVariantList chave = {cliente, servico};
        const Decimal unit = fi.VALORUNITSERVNOTAITEM->AsDecimal();
        // A fixed item has no variable links of its own, and without this test it could claim
        // those of a variable item with the same service and unit value.
        if (FDetalhaItens == 2) {
            if (fi.FIXOVARIAVEL->AsString().compare(L("F"), Qt::CaseInsensitive) == 0)
                continue;
            chave.append(QVariant::fromValue(unit));
        }
        // The first link speaks for its group: if it is taken, the whole group is passed over.
        if (!links.FindKey(chave) || !livre())
            continue;
        // FindKey stops on the first link of the group, and the rest follow in index order. Three
        // launches of one service billed as one item all get the same number and sequence. The
        // unit value is compared just at detail 2, where it is part of the key.
        while (!links.Eof() && fl.CODIGOCLIENTE->AsInteger() == cliente &&
               fl.CODIGOSERVICOESCRIT->AsInteger() == servico &&
               (FDetalhaItens != 2 || fl.VALORUNITSERVNOTAITEM->AsDecimal() == unit)) {
            copiar(numero, seq);
            links.Next();
        }
    }
    IncProgressoTotal();
}
