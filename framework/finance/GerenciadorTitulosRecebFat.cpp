// The spread of a billing receipt's unified lines over the posted origin lines.
#include "framework/finance/GerenciadorTitulosRecebFat.h"

#include "framework/core/Dialogs.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/Fields.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/data/SQLText.h"

#include <QRegularExpression>

namespace
{

// A NULL amount counts as zero, so a tax or receipt sum left empty simply drops out of the
// arithmetic that follows.
Decimal Dinheiro(const QVariant &v, const char *campo)
{
    return nValor::IsNull(v) ? Decimal() : nValor::AsDecimal(v, L(campo));
}

// NULL becomes 0, which the checks below read as "not set" since they test codes with <= 0 or ==
// 0.
int Inteiro(const QVariant &v, const char *campo)
{
    return nValor::IsNull(v) ? 0 : nValor::AsInteger(v, L(campo));
}

// A code of 0 or below is answered without a query. An account that is not found gives an empty
// text, and Validar refuses a tax whose account has no description.
QString DescricaoConta(int codigoConta)
{
    if (codigoConta <= 0)
        return QString();
    const QVariant v =
        nDMSQLDataSet::PegarValorCampo(L("FPRCONTA"), L("DESCRCONTA"), L("CODIGOCONTA = ?"), {codigoConta});
    return nValor::IsNull(v) ? QString() : nValor::AsString(v).trimmed();
}

// The taxes withheld on an invoice, in the order they are validated and posted.
struct ImpostoRetido {
    // Serves both as the field name in the conversion of the amount and as the tax's name in the
    // messages of Validar.
    const char *Nome;
    // A pointer to member lets one index reach the tax on the invoice and, at the same position,
    // its account in the office's configuration.
    Decimal TnServicoNota::*Valor;
};
// The order is shared with two selects: columns 1 to 6 of the invoice query and the
// account/history pairs of CFGESCRITORIO. Reordering only one of them would post a tax to another
// tax's account.
const ImpostoRetido kImpostos[6] = {{"IRRF", &TnServicoNota::IRRF}, {"CSLL", &TnServicoNota::CSLL},
                                    {"PIS", &TnServicoNota::PIS},   {"COFINS", &TnServicoNota::COFINS},
                                    {"ISS", &TnServicoNota::ISS},   {"INSS", &TnServicoNota::INSS}};

QString Aspas(const QString &texto)
{
    return L("\"") + texto + L("\"");
}

} // namespace

// Goes from the receivable to its series and number, then to the invoice and its items. A blank
// series, a number of 0 or an invoice row that is not there all answer "none", which makes
// SetarTitulo post a single line.
std::optional<TnServicoNota> TnServicoNotaDAO::PegarServicoNotaByContaReceber(int codigoEscrit,
                                                                              const QString &numeroDctoCR)
{
    const QVariant cr =
        nDMSQLDataSet::PegarValorCampo(L("CONTARECEBER"), L("SERIENS, NUMERONS"),
                                       L("CODIGOESCRIT = ? and NUMERODCTOCR = ?"), {codigoEscrit, numeroDctoCR});
    if (nValor::IsNull(cr))
        return std::nullopt;
    const QVariantList l = cr.toList();
    const QString serie = nValor::IsNull(l.value(0)) ? QString() : nValor::AsString(l.value(0)).trimmed();
    const int numero = Inteiro(l.value(1), "NUMERONS");
    if (serie.isEmpty() || numero <= 0)
        return std::nullopt;
    auto q = Nutildb::AbrirSQL(L("select VALORLIQUIDO, VALORIRRF, VALORCSLL, VALORPIS, VALORCOFINS, VALORISSRETIDO, "
                                 "VALORINSS from SERVICONOTA where CODIGOESCRIT = ? and SERIENS = ? and NUMERONS = ?"),
                               {codigoEscrit, serie, numero});
    q->First();
    if (q->Eof())
        return std::nullopt;
    TnServicoNota nota;
    nota.CodigoEscrit = codigoEscrit;
    nota.SerieNS = serie;
    nota.NumeroNS = numero;
    // The total is VALORLIQUIDO, so the share of a receipt is measured against the items less the
    // withheld taxes, the same sum that Espalhar builds.
    nota.ValorTotal = Dinheiro(q->Fields(0)->Value(), "VALORLIQUIDO");
    // Column 0 holds the total, hence the shift by one: tax 0 is read from column 1 and tax 5 from
    // column 6.
    for (int i = 0; i < 6; ++i)
        nota.*kImpostos[i].Valor = Dinheiro(q->Fields(i + 1)->Value(), kImpostos[i].Nome);
    // The left join keeps an item whose service is not registered; its account then reads as 0 and
    // Validar refuses the spread instead of an amount going missing. The order by matters too,
    // because the rounding remainder goes to the earliest item that can take it.
    auto itens = Nutildb::AbrirSQL(
        L("select I.VALORTOTALSERVNOTAITEM, I.CODIGOSERVICOESCRIT, S.DESCRSERVICOESCRIT, S.CODIGOCAIXAPLANO, "
          "S.TIPOSERVICO from SERVICONOTAITEM I left join SERVICOESCRIT S on S.CODIGOSERVICOESCRIT = "
          "I.CODIGOSERVICOESCRIT where I.CODIGOESCRIT = ? and I.SERIENS = ? and I.NUMERONS = ? order by "
          "I.SEQSERVNOTAITEM"),
        {codigoEscrit, serie, numero});
    for (itens->First(); !itens->Eof(); itens->Next()) {
        TnServicoNota::Item item;
        item.Valor = Dinheiro(itens->Fields(0)->Value(), "VALORTOTALSERVNOTAITEM");
        item.CodigoServico = Inteiro(itens->Fields(1)->Value(), "CODIGOSERVICOESCRIT");
        item.DescrServico = itens->Fields(2)->AsString().trimmed();
        item.CodigoConta = Inteiro(itens->Fields(3)->Value(), "CODIGOCAIXAPLANO");
        // A service without a type, or an item without a service row, counts as revenue.
        item.Sinal = nValor::IsNull(itens->Fields(4)->Value()) ? 1 : Inteiro(itens->Fields(4)->Value(), "TIPOSERVICO");
        nota.Itens.push_back(item);
    }
    return nota;
}

// An office without a configuration row gets an object with its code and zeros elsewhere, not an
// error. Validar complains later, and only about the settings that the receipt at hand needs.
TnCfgEscritorio TnCfgEscritorioDAO::PegarCfgEscritorioByEscritorio(int codigoEscrit)
{
    TnCfgEscritorio cfg;
    cfg.CodigoEscrit = codigoEscrit;
    auto q = Nutildb::AbrirSQL(
        L("select CODIGOCONTAIRRF, CODIGOHISTIRRF, CODIGOCONTACSLL, CODIGOHISTCSLL, CODIGOCONTAPIS, CODIGOHISTPIS, "
          "CODIGOCONTACOFINS, CODIGOHISTCOFINS, CODIGOCONTAISS, CODIGOHISTISS, CODIGOCONTAINSS, CODIGOHISTINSS, "
          "CODIGOHISTCRED, COMPLHISTCRED, CODIGOSERVICOESCRITTROCO from CFGESCRITORIO where CODIGOESCRIT = ?"),
        {codigoEscrit});
    q->First();
    if (q->Eof())
        return cfg;
    for (int i = 0; i < 6; ++i) {
        // Accounts and histories alternate in the select, so tax i takes columns 2i and 2i+1; PIS,
        // at index 2, reads columns 4 and 5.
        cfg.Impostos[i].CodigoConta = Inteiro(q->Fields(2 * i)->Value(), "CODIGOCONTA");
        cfg.Impostos[i].DescrConta = DescricaoConta(cfg.Impostos[i].CodigoConta);
        cfg.Impostos[i].CodigoHistorico = Inteiro(q->Fields(2 * i + 1)->Value(), "CODIGOHIST");
    }
    // The six pairs fill columns 0 to 11, so the remaining settings start at 12.
    cfg.CodigoHistCred = Inteiro(q->Fields(12)->Value(), "CODIGOHISTCRED");
    cfg.ComplHistCred = q->Fields(13)->AsString().trimmed();
    cfg.ServicoTroco = Inteiro(q->Fields(14)->Value(), "CODIGOSERVICOESCRITTROCO");
    // The change service is resolved to its account here. Without an account the field is 0, which
    // Validar reports apart from a service that was never chosen.
    if (cfg.ServicoTroco > 0)
        cfg.ContaServicoTroco =
            Inteiro(nDMSQLDataSet::PegarValorCampo(L("SERVICOESCRIT"), L("CODIGOCAIXAPLANO"),
                                                   L("CODIGOSERVICOESCRIT = ?"), {cfg.ServicoTroco}),
                    "CODIGOCAIXAPLANO");
    return cfg;
}

// Reads one receivable with the sum of its receipts in a single query. The left join keeps a
// receivable whose client is not registered, with an empty name.
std::optional<TTitulo> nFprTituloFaturamento(int codigoEscrit, const QString &numeroDctoCR)
{
    auto q = Nutildb::AbrirSQL(
        L("select CR.CODIGOCLIENTE, P.NOME, CR.DATAEMISSAOCR, CR.DATAVCTOCR, CR.VALORCR, CR.CODIGOCAIXAPLANO, "
          "CR.OBSERVCR, CR.SERIENS, CR.NUMERONS, (select ") +
            nSQLValor(L("sum(B.VALORRCTOCR + B.DESCONTORCTOCR)")) +
            L(" from CONTARECEBIDA B "
              "where B.CODIGOESCRIT = CR.CODIGOESCRIT and B.NUMERODCTOCR = CR.NUMERODCTOCR) from CONTARECEBER CR left "
              "join PESSOAFINANCEIRO P on P.CODIGOPESSOAFIN = CR.CODIGOCLIENTE where CR.CODIGOESCRIT = ? and "
              "CR.NUMERODCTOCR = ?"),
        {codigoEscrit, numeroDctoCR});
    q->First();
    if (q->Eof())
        return std::nullopt;
    TTitulo t;
    // The same number fills three fields because they are used apart: FNumeroDctoCR finds the
    // invoice, while FCodigoTitulo is the key by which the title's lines are removed.
    t.FNumeroDctoCR = numeroDctoCR;
    t.FCodigoTitulo = numeroDctoCR;
    t.FDocumento = numeroDctoCR;
    t.FCodigoPessoa = Inteiro(q->Fields(0)->Value(), "CODIGOCLIENTE");
    t.FNomePessoa = q->Fields(1)->AsString().trimmed();
    t.FDataLcto = nValor::AsDate(q->Fields(2)->Value(), L("DATAEMISSAOCR"));
    t.FDataVencto = nValor::AsDate(q->Fields(3)->Value(), L("DATAVCTOCR"));
    // A discount settles the title just as money does: 1000.00 with one receipt of 300.00 and a
    // discount of 50.00 leaves 650.00. With no receipts the sum is NULL, reads as zero and the
    // balance is the full value.
    t.FSaldo =
        Nutil::RoundValor(Dinheiro(q->Fields(4)->Value(), "VALORCR") - Dinheiro(q->Fields(9)->Value(), "SALDO"), 2);
    t.FCodigoConta = Inteiro(q->Fields(5)->Value(), "CODIGOCAIXAPLANO");
    t.FObservacao = q->Fields(6)->AsString().trimmed();
    t.FSerieNS = q->Fields(7)->AsString().trimmed();
    t.FNumeroNS = Inteiro(q->Fields(8)->Value(), "NUMERONS");
    t.FOrigemDoc = 1;
    return t;
}

// The marks are replaced one after the other on the same text, whatever their letter case. The
// result can be empty, and AdicionarLinha then writes a text of its own.
QString nFprConverterObservacaoFat(const QString &modelo, const TTitulo &titulo, const QString &nomeServico)
{
    QString r = modelo;
    const auto trocar = [&r](const char *marca, const QString &por) {
        r.replace(QString::fromLatin1(marca), por, Qt::CaseInsensitive);
    };
    trocar("[NOMECLIFOR]", titulo.FNomePessoa);
    trocar("[NRDOCUMENTO]", titulo.FCodigoTitulo);
    trocar("[OBS]", titulo.FObservacao);
    trocar("[NOMSER]", nomeServico);
    // Placeholders this system does not know are left empty.
    static const QRegularExpression resto(L("\\[[A-Z]+\\]"), QRegularExpression::CaseInsensitiveOption);
    // Only brackets with nothing but letters inside are removed; a text such as [12] stays.
    r.remove(resto);
    return r.trimmed();
}

TnGerenciadorTitulosRecebFat::TnGerenciadorTitulosRecebFat() = default;

// Reads the configuration once per office and again when the transaction moves to another one; the
// initial code of -1 forces the first read. Transacao must be set before the call. The reference
// points to the cached object, so a later reload changes what it shows.
const TnCfgEscritorio &TnGerenciadorTitulosRecebFat::Cfg()
{
    if (FCfgEscritorio.CodigoEscrit != Transacao->CodigoEscrit)
        FCfgEscritorio = TnCfgEscritorioDAO::PegarCfgEscritorioByEscritorio(Transacao->CodigoEscrit);
    return FCfgEscritorio;
}

// Works in a fixed order: settle the title and invoice, prepare the unified line, ask for the fee
// account if needed, validate, and only then replace the title's lines. Keep anything that can
// refuse the values in Validar, ahead of the removal.
int TnGerenciadorTitulosRecebFat::SetarTitulo()
{
    // Without a transaction from the caller the shared one is used; the other methods dereference
    // this pointer without testing it.
    if (!Transacao)
        Transacao = &TTransacao::GetInstance();
    TTransacao &t = *Transacao;
    // For an edited line the title always comes from the line itself, and the invoice is looked up
    // unless the caller gave one. A new selection does no such look-up: an invoice left unset
    // there means a single line.
    if (ContaUnificada) {
        Titulo = ContaUnificada->Titulo;
        if (!ServicoNota)
            ServicoNota = TnServicoNotaDAO::PegarServicoNotaByContaReceber(t.CodigoEscrit, Titulo->FNumeroDctoCR);
    }
    if (!Titulo)
        throw EValidacaoTituloRecebFat(L("Selecione o título a receber."));
    // A new selection: the unified line is built apart and joins the transaction only once it passed.
    std::unique_ptr<TConta> nova;
    TConta *u = ContaUnificada;
    if (!u) {
        nova = std::make_unique<TConta>();
        u = nova.get();
        u->CodigoEscrit = t.CodigoEscrit;
        u->Titulo = *Titulo;
        u->OrigemCaixa = 1;
        u->TipoMovimento = -1;
        u->CodigoConta = CodigoConta;
        u->DescrConta = DescrConta.isEmpty() ? DescricaoConta(CodigoConta) : DescrConta;
        u->Moeda = CodigoMoeda;
        u->ValorConta = ValorRecebido;
        u->CodigoHistorico = Cfg().CodigoHistCred;
        u->Observacao = Cfg().ComplHistCred;
    }
    // Cleared on each run, so that an account chosen for an earlier fee cannot satisfy the check
    // in Validar.
    FCodigoContaCaixaContaTarifa = 0;
    FDescrContaCaixaContaTarifa.clear();
    // A fee with no value received has no revenue line to set it against, so its account is asked
    // for. This comes before Validar, which refuses the spread if the user gave up and the code is
    // still 0.
    if (u->ValorConta <= Decimal() && u->Tarifa > Decimal())
        EscolherContaTarifa();
    // Nothing in the transaction has been touched yet, so a refusal here leaves the title's former
    // lines in place.
    Validar(*u);
    if (nova) {
        TConta &dono = t.AddContaOrigemUnif();
        // The copy below overwrites the whole line, including the HashCode of the line the
        // transaction created. It is saved and put back because the spread lines refer to their
        // unified line by that value.
        const int hash = dono.HashCode;
        dono = *nova;
        dono.HashCode = hash;
        u = &dono;
        // From here on the object is tied to this line: calling SetarTitulo again re-spreads it
        // instead of adding a second one.
        ContaUnificada = u;
    }
    // The former lines go before the new ones are added; otherwise a re-spread would post the
    // title twice.
    RemoverTitulo(u->Titulo);
    const bool habilitar = t.HabilitarInsercaoOrigem;
    t.HabilitarInsercaoOrigem = true;
    // The destructor puts the flag back on every way out, including an exception raised while
    // lines are being added.
    struct Restaurar {
        TTransacao &t;
        bool v;
        ~Restaurar() { t.HabilitarInsercaoOrigem = v; }
    } restaurar{t, habilitar};
    // A discount without a value is spread as well, with the discount as the amount. A receipt of
    // only a fee skips this block.
    if (u->ValorConta > Decimal() || u->Desconto > Decimal()) {
        if (ServicoNota)
            Espalhar(*u);
        else
            LinhaUnica(*u);
    }
    // Independent of the block above: with value 0, discount 50.00 and fee 5.00, the discount is
    // spread and the fee still gets its own line.
    if (u->ValorConta <= Decimal() && u->Tarifa > Decimal())
        AdicionarLinha(*u, u->Tarifa, FCodigoContaCaixaContaTarifa, FDescrContaCaixaContaTarifa, -1);
    // Called once the title's lines are all in place, while insertion is still enabled.
    t.ProcessarContasAdicionaisOrigem();
    t.TemAlteracao = true;
    return 0;
}

// Lines are matched by the title code, so Transacao must already be set and the title must carry
// its FCodigoTitulo.
void TnGerenciadorTitulosRecebFat::RemoverTitulo(const TTitulo &titulo)
{
    Transacao->RemoverContasTitulo(titulo.FCodigoTitulo, false);
}

// Only checks and raises; it adds or removes no line. What it lets through, the later steps use
// without testing again, such as the accounts of items and taxes.
void TnGerenciadorTitulosRecebFat::Validar(const TConta &u)
{
    // Without a value, interest and fines are refused first; after that a discount or a fee alone
    // is enough to go on.
    if (u.ValorConta <= Decimal()) {
        if (u.Multa > Decimal() || u.Juro > Decimal())
            throw EValidacaoTituloRecebFat(L("Não é possível lançar multa/juro sem informar um valor de operação."));
        if (u.Desconto <= Decimal() && u.Tarifa <= Decimal())
            throw EValidacaoTituloRecebFat(L("O valor da operação deve ser maior do que zero"));
    }
    // Change needs a configured service and an account behind it. The two cases have separate
    // messages because they are corrected in different registers.
    if (u.Troco > Decimal()) {
        if (Cfg().ServicoTroco <= 0)
            throw EValidacaoTituloRecebFat(Aspas(L("Serviço Troco Recebimento")) +
                                           L(" não informado na configuração do escritório"));
        if (Cfg().ContaServicoTroco <= 0)
            throw EValidacaoTituloRecebFat(Aspas(L("Serviço Troco Recebimento")) +
                                           L(" informado na configuração do escritório não possui conta associada."));
    }
    if (u.ValorConta <= Decimal() && u.Tarifa > Decimal() && FCodigoContaCaixaContaTarifa <= 0)
        throw EValidacaoTituloRecebFat(
            L("É necessário informar uma conta caixa para gerar a contrapartida de tarifa."));
    // The checks that follow concern invoice items and withheld taxes, so a title without an
    // invoice ends here.
    if (!ServicoNota)
        return;
    // Every item needs an account, even one whose share would round to zero.
    for (const TnServicoNota::Item &item : ServicoNota->Itens)
        if (item.CodigoConta <= 0)
            throw EValidacaoTituloRecebFat(L("O serviço ") + QString::number(item.CodigoServico) + L(" deve ") +
                                           L("possuir uma conta associada."));
    // Base and share must be computed exactly as in Espalhar. If they differed, a tax could pass
    // unchecked here and then be posted without an account.
    const Decimal base = u.ValorConta > Decimal() ? u.ValorConta - u.Troco : u.Desconto;
    const Decimal percent = ServicoNota->ValorTotal > Decimal() ? base.Div(ServicoNota->ValorTotal, 10) : Decimal();
    for (int i = 0; i < 6; ++i) {
        // A tax that rounds to nothing gets no line and so needs no configuration: 0.40 withheld
        // with 1% of the invoice received is 0.004, which becomes 0.00.
        if (Nutil::RoundValor(*ServicoNota.*kImpostos[i].Valor * percent, 2) <= Decimal())
            continue;
        const TnCfgEscritorio::Imposto &imp = Cfg().Impostos[i];
        const QString nome = QString::fromLatin1(kImpostos[i].Nome);
        if (imp.CodigoConta <= 0 || imp.DescrConta.isEmpty())
            throw EValidacaoTituloRecebFat(Aspas(L("Plano Receita / Despesa %1 Recebimentos").arg(nome)) +
                                           L(" não informado na configuração do escritório."));
        if (imp.CodigoHistorico == 0)
            throw EValidacaoTituloRecebFat(Aspas(L("Histórico %1 Recebimentos").arg(nome)) +
                                           L(" não informado na configuração do escritório."));
    }
}

void TnGerenciadorTitulosRecebFat::Espalhar(TConta &u)
{
    const TnServicoNota &nota = *ServicoNota;
    // Change handed back is not spread: 100.00 received with 5.00 of change spreads 95.00. With no
    // value the discount takes its place.
    ValorTotal = u.ValorConta > Decimal() ? u.ValorConta - u.Troco : u.Desconto;
    // A total of zero would divide by zero. The share is then 0, each part is 0.00 and the whole
    // amount becomes the remainder handed out below.
    Percent = nota.ValorTotal > Decimal() ? ValorTotal.Div(nota.ValorTotal, 10) : Decimal();
    // Rounding comes after the multiplication, so the share itself keeps its precision and each
    // part ends in whole cents.
    const auto parte = [this](const Decimal &x) { return Nutil::RoundValor(x * Percent, 2); };
    Decimal soma;
    for (const TnServicoNota::Item &item : nota.Itens)
        soma += item.Sinal > 0 ? parte(item.Valor) : -parte(item.Valor);
    for (const ImpostoRetido &imp : kImpostos)
        soma -= parte(nota.*imp.Valor);
    // What the rounded shares miss (or pass) lands on the first item that can take it.
    Decimal residuo = ValorTotal - soma;
    for (const TnServicoNota::Item &item : nota.Itens) {
        Decimal v = parte(item.Valor);
        // An item that would end at zero or below gets no line, and its part moves into the
        // remainder. A revenue part of 0.01 with a remainder of -0.02 is dropped, and the next
        // item takes -0.01.
        if (v + residuo <= Decimal()) {
            residuo += v;
            continue;
        }
        if (residuo != Decimal()) {
            v += residuo;
            residuo = Decimal();
        }
        // The amount stays positive; an item with a negative Sinal is told apart by the opposite
        // nature.
        AdicionarLinha(u, v, item.CodigoConta, item.DescrServico, item.Sinal < 0 ? 1 : -1);
    }
    for (int i = 0; i < 6; ++i) {
        const Decimal v = parte(nota.*kImpostos[i].Valor);
        // The same test as in Validar, so a tax that reaches this point has had its account
        // checked.
        if (v > Decimal()) {
            const TnCfgEscritorio::Imposto &imp = Cfg().Impostos[i];
            AdicionarLinha(u, v, imp.CodigoConta, imp.DescrConta, 1);
        }
    }
}

// Used when the title has no invoice: the whole amount goes to the account given with the title.
void TnGerenciadorTitulosRecebFat::LinhaUnica(TConta &u)
{
    if (u.CodigoConta <= 0)
        throw EValidacaoTituloRecebFat(L("É necessário informar uma conta de origem para o título selecionado (menu "
                                         "Movimentos / Financeiro / Contas a Receber)"));
    ValorTotal = u.ValorConta > Decimal() ? u.ValorConta - u.Troco : u.Desconto;
    AdicionarLinha(u, ValorTotal, u.CodigoConta, u.DescrConta, -1);
    // AdicionarLinha returns nothing, so the new line is taken from the end of the list; no other
    // line may be added between the two calls.
    TConta &linha = *Transacao->Origem.back();
    // AdicionarLinha leaves currency 0 with quote 1. Only this single line follows the unified
    // line's currency, and it must be set before the quote is loaded for it.
    linha.Moeda = u.Moeda;
    Transacao->CarregarFprCotacao(linha);
}

// Copies what the lines share from the unified line and takes what differs as arguments. The steps
// are ordered: the description has to be final before the observation is built from it.
void TnGerenciadorTitulosRecebFat::AdicionarLinha(TConta &u, const Decimal &valor, int conta, const QString &descr,
                                                  int natureza)
{
    TTransacao &t = *Transacao;
    TConta &c = t.AddContaOrigem();
    c.Titulo = u.Titulo;
    c.CodigoEscrit = t.CodigoEscrit;
    t.SetCodigoConta(c, conta);
    // Applied after SetCodigoConta so that the service's or tax's own description prevails; an
    // empty one leaves the line's description as it stands.
    if (!descr.isEmpty())
        c.DescrConta = descr;
    c.Moeda = 0;
    c.Cotacao = Decimal(1);
    c.TipoMovimento = natureza;
    c.ModoLcto = 1;
    c.CodigoHistorico = u.CodigoHistorico;
    // The unified line keeps the template; each line reads it with its own service's name.
    c.Observacao = nFprConverterObservacaoFat(u.Observacao, u.Titulo, c.DescrConta);
    // With an empty template the text becomes, for example, "Doc. 1001 de Cliente - Mensalidade",
    // without the last part when the title has no observation. Both values go into one arg call,
    // so a %1 inside a name is not replaced.
    if (c.Observacao.isEmpty())
        c.Observacao =
            L("Doc. %1 de %2").arg(u.Titulo.FCodigoTitulo, u.Titulo.FNomePessoa) +
            (u.Titulo.FObservacao.trimmed().isEmpty() ? QString() : L(" - ") + u.Titulo.FObservacao.trimmed());
    // This ties the line to its unified line, which is why SetarTitulo preserves the HashCode when
    // it copies.
    c.HashUnificada = u.HashCode;
    // The value goes in last, when account, currency and quote are already set.
    t.SetValorConta(c, valor);
}

// Repeats until a usable cash account is given or the user gives up. Giving up leaves the code at
// 0, and Validar turns that into the refusal.
void TnGerenciadorTitulosRecebFat::EscolherContaTarifa()
{
    for (;;) {
        int codigo = 0;
        if (PerguntarContaCaixaTarifa) {
            if (!PerguntarContaCaixaTarifa(codigo))
                return;
        } else {
            QString texto;
            if (!Ndialogs::nInputQuery(L("Selecione uma conta caixa a ser usada como contrapartida para a tarifa "),
                                       texto))
                return;
            // Text that is not a number converts to 0 and, like an empty answer, just brings the
            // question back.
            codigo = texto.trimmed().toInt();
        }
        if (codigo == 0)
            continue;
        // This check comes first so that the query below can read its row without testing for the
        // end.
        if (!nDMSQLDataSet::PegarTemRegistro(L("CAIXACONTA"), L("CODIGOCAIXACONTA = ?"), {codigo})) {
            Ndialogs::nShowMessage(L("Conta caixa informada não existe!"));
            continue;
        }
        auto q = Nutildb::AbrirSQL(L("select CC.CODIGOCAIXAPLANO, C.DESCRCONTA from CAIXACONTA CC left join FPRCONTA C "
                                     "on C.CODIGOCONTA = CC.CODIGOCAIXAPLANO where CC.CODIGOCAIXACONTA = ?"),
                                   {codigo});
        q->First();
        const int plano = Inteiro(q->Fields(0)->Value(), "CODIGOCAIXAPLANO");
        if (plano <= 0) {
            Ndialogs::nShowMessage(L("Conta caixa deve possuir um plano de contas associado!"));
            continue;
        }
        // The line is posted to the chart account behind the cash account, not to the code the
        // user typed.
        FCodigoContaCaixaContaTarifa = plano;
        FDescrContaCaixaContaTarifa = q->Fields(1)->AsString().trimmed();
        return;
    }
}
